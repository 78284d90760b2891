#pragma once
// The script player: steps through the numbered lines of one episode and hands each part of a
// line to the stage layer that shows it, in a fixed order, each part waiting for the one before
// (background, then characters, illustration and screen effect, then the text, then the choice).
// A tap completes whatever direction is running, or else advances; a choice suspends the script
// until the choice layer enters the picked branch; auto play advances as soon as no layer holds a
// direction. The game's player derives from VNScriptManager<itself> and fills in the hooks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/GameManager.h"
#include "framework/Singleton.h"
#include "host/Device.h"
#include "host/Log.h"
#include "host/World.h"
#include "vn/StageInterfaces.h"
#include "vn/player/StageLayerSlot.h"

namespace Farlane {

template <class T>
class VNScriptManager : public SingletonSceneObject<T>, public VNScriptPlayer {
 public:
  using kSTATE = kVN_STATE;
  // A horizontal move of this many device pixels while held turns a press into a swipe.
  static constexpr float kSWIPE_PIXELS = 10;

  // Stage layers: pushed on the layer stack from their template (kept if already there).
  template <class L>
  void OnBackgroundEvent(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_Background, path, ignoreEmptyData);
  }
  template <class L>
  void OnCharacterEvent(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_Character, path, ignoreEmptyData);
  }
  template <class L>
  void OnCutScene(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_CutScene, path, ignoreEmptyData);
  }
  template <class L>
  void OnScreenEffectEvent(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_ScreenEffect, path, ignoreEmptyData);
  }
  template <class L>
  void OnSelectEvent(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_Select, path, ignoreEmptyData);
  }
  template <class L>
  void OnTalkEvent(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_TalkBox, path, ignoreEmptyData);
  }
  template <class L>
  void OnScriptEvent(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_Script, path, ignoreEmptyData);
  }
  template <class L>
  void OnDebug(std::string_view path) {
    L* layer = PushLayer<L>(path);
    m_Debug.Set(layer);
  }

  // Keys the lines by INDEX; of two lines with one INDEX the first is kept.
  void SetEpisodeData(const std::vector<VN_EPISODE_DATA>& list) {
    m_DicOfEpisodeData.clear();
    for (const VN_EPISODE_DATA& line : list) {
      if (!m_DicOfEpisodeData.emplace(line.INDEX, line).second)
        host::log::Warn("episode script: line {} appears twice; the first is kept", line.INDEX);
    }
  }
  void SetSelectData(std::vector<VN_SELECT_DATA> list) { m_ListOfSelectData = std::move(list); }

  // Starts at line 1.
  void Play() {
    DiscardPendingInput();
    m_Index = 0;
    m_IsEscapeScript = false;
    m_State = kSTATE::Talk;
    MoveToNext(1, 0);
    OnPlay();
  }

  bool MoveToNext() override { return MoveToNext(m_Index + 1, 0); }

  void SetReplayIndex(int index, int selectType) override {
    m_ReplaySelectType = selectType;
    m_State = kSTATE::SelectTalk;
    m_Index = index;
  }

  kAUTO Auto() const override { return m_Auto; }
  void SetAuto(kAUTO mode) {
    m_Auto = mode;
    OnChangedAuto();
  }
  kSTATE State() const override { return m_State; }
  bool IsPlay() const { return m_State != kSTATE::None; }
  int GetCurrentIndex() const override { return m_Index; }
  kRESOURCE_PATH ResourcePath() const override { return m_ResourcePath; }
  void SetResourcePath(kRESOURCE_PATH path) { m_ResourcePath = path; }
  bool Vibration() const { return m_Vibration; }
  void SetVibration(bool on) { m_Vibration = on; }
  bool IsEscapeScript() const { return m_IsEscapeScript; }

  // The line, or nullptr.
  const VN_EPISODE_DATA* GetEpisodeData(int index) const {
    const auto it = m_DicOfEpisodeData.find(index);
    return it == m_DicOfEpisodeData.end() ? nullptr : &it->second;
  }
  std::string GetScript(int index) const override {
    const VN_EPISODE_DATA* line = GetEpisodeData(index);
    return line ? line->SCRIPT.TEXT : std::string();
  }

  void DisposeState() {
    SetAuto(kAUTO::None);
    m_State = kSTATE::None;
    m_Index = 0;
    ++*m_LineSerial;
  }
  void Skip() {}

  // The restart: the stage layers leave the layer stack, the content is forgotten, the
  // singleton goes.
  void DisposeObject() override {
    DisposeState();
    ForEachLayer([](StageLayerSlot<UIBaseVNLayer>& slot) {
      if (UIBaseVNLayer* layer = slot.Get()) GameManager::Instance().Pop(layer);
      slot.Forget();
    });
    m_DicOfEpisodeData.clear();
    m_ListOfSelectData.clear();
    WithdrawCurrent();
    SingletonSceneObject<T>::DisposeObject();
  }
  void OnDestroy() override {
    WithdrawCurrent();
    SingletonSceneObject<T>::OnDestroy();
  }
  // Hides every stage layer; the player itself stays active.
  void Hide() override {
    ForEachLayer([](StageLayerSlot<UIBaseVNLayer>& slot) {
      if (UIBaseVNLayer* layer = slot.Get()) layer->Hide();
    });
  }

  void OnUpdate(float /*dt*/) override {
    if (m_State != kSTATE::Talk && m_State != kSTATE::SelectTalk) return;
    if (m_Auto != kAUTO::None)
      TickAuto();
    else
      TickManual(host::World::Main().input());
  }
  void OnApplicationFocus(bool hasFocus) override { UpdateApplicationFocus(hasFocus); }

  // Hooks, in the order the game's player meets them.
  virtual void UpdateApplicationFocus(bool active) = 0;
  // Resume: merges line `src` into the rebuilt stage `acc`.
  virtual void CheckFollowingData(VN_EPISODE_DATA& src, VN_EPISODE_DATA& acc) = 0;
  // The script has no next line (or the player gave up).
  virtual void FinishEpisode(bool giveUp) = 0;
  virtual void PlayBGM(const std::string& fileName) = 0;
  virtual void PlayEffect(const std::string& fileName) = 0;
  // A line starts.
  virtual void UpdateToNext() = 0;
  virtual bool OnTouchIgnore() { return false; }
  virtual bool OnCheckCondition() { return true; }
  virtual bool OnBreakCondition() { return false; }

  // Enters a branch: (button line + 1, the button line's SELECT_TYPE).
  bool MoveToSelect(int index, int scriptType) override {
    m_State = kSTATE::SelectTalk;
    return MoveToNext(index, scriptType);
  }
  virtual void OnPlay() {}
  virtual void OnChangedAuto() {}

  // Resumes at line `index` with the taken options' SELECT_INDEX values: the stage is rebuilt
  // as it stood there from every line the player went through. Inside a choice only the taken
  // option's branch is walked; the walk then goes on at the first common line after it, so the
  // lines of options not taken reach neither the stage nor the episode log.
  virtual void PlayFollowing(int index, const std::vector<int>& selectedGroups) {
    m_IsEscapeScript = false;
    m_Index = GetEpisodeData(index) ? index : 1;
    const VN_EPISODE_DATA* resumeLine = GetEpisodeData(m_Index);
    m_State = resumeLine && resumeLine->SCRIPT.SELECT_TYPE != 0 ? kSTATE::SelectTalk : kSTATE::Talk;
    VN_EPISODE_DATA acc;
    for (int key = 1; key <= m_Index; ++key) {
      VN_EPISODE_DATA* line = FindLine(key);
      if (!line) continue;
      Follow(*line, acc);
      if (line->SELECT.GROUP_CODE == 0 || selectedGroups.empty()) continue;
      const int group = line->SELECT.GROUP_CODE;
      bool followed = false;
      for (const VN_SELECT_DATA& option : m_ListOfSelectData) {
        if (option.GROUP_CODE != group || !Contains(selectedGroups, option.SELECT_INDEX)) continue;
        key = FollowBranch(option.BUTTON_INDEX, acc);
        followed = true;
      }
      if (followed) key = FirstCommonLine(key) - 1;
    }
    UpdateData(acc);
    OnPlay();
  }

  // Advances to line `nextIndex`; whether a line was started.
  virtual bool MoveToNext(int nextIndex, int scriptType) {
    if (IsReplay()) scriptType = m_ReplaySelectType;
    if (m_IsEscapeScript) return false;
    const int prev = m_Index;
    m_Index = nextIndex;
    const VN_EPISODE_DATA* line = GetEpisodeData(nextIndex);
    if (!line) return false;
    if (m_State == kSTATE::SelectTalk) {
      if (scriptType == 0) {
        const VN_EPISODE_DATA* previous = GetEpisodeData(prev);
        scriptType = previous ? previous->SCRIPT.SELECT_TYPE : 0;
      }
      if (scriptType != 0 && scriptType != line->SCRIPT.SELECT_TYPE) {
        // The branch has ended: the other options' branches are passed over.
        m_State = kSTATE::Talk;
        int idx = nextIndex;
        while (GetEpisodeData(idx)->SCRIPT.SELECT_TYPE != 0) {
          if (!GetEpisodeData(++idx)) return false;
        }
        return MoveToNext(idx, 0);
      }
    }
    // Only a line that is played ends the episode: a line passed over with another option's
    // branch never does.
    m_IsEscapeScript = line->IsEscape();
    m_ReplaySelectType = 0;
    if (!OnCheckCondition()) return MoveToNext(m_Index + 1, 0);
    if (OnBreakCondition()) return false;
    UpdateData(VN_EPISODE_DATA(*line));
    return true;
  }

  // Hands the parts of one line to the stage layers in order.
  virtual void UpdateData(VN_EPISODE_DATA data) {
    const std::uint64_t serial = ++*m_LineSerial;
    auto line = std::make_shared<const VN_EPISODE_DATA>(std::move(data));
    UpdateToNext();
    PlayBGM(line->SOUND.BGM);
    PlayEffect(line->SOUND.EFFECT);
    if (line->VIB != 0 && m_Vibration) host::Device::Vibrate();
    UpdateBackground(line->BG, Continuation(serial, [this, line, serial] {
      UpdateCharacter(line->CHARACTER);
      UpdateCutScene(line->ILLUST);
      UpdateScreenEffect(line->SCREEN_EFFECT, Continuation(serial, [this, line, serial] {
        VNAction afterText = Continuation(serial, [this, line] { UpdateSelect(line->SELECT); });
        if (UIBaseVNLayer* talkBox = m_TalkBox.Get())
          UpdateTalkBox(*talkBox, line->SCRIPT, std::move(afterText));
        else if (UIBaseScript* script = As<UIBaseScript>(m_Script))
          Enable(*script, line->SCRIPT, std::move(afterText));
        UpdateDebug();
      }));
    }));
  }

  // Any stage direction running on a visible layer.
  virtual bool IsEnableDirection() {
    const auto running = [](UIBaseVNLayer* layer) {
      return layer && layer->EnableDirection() && layer->sceneObject().activeInHierarchy();
    };
    return running(m_Background.Get()) || running(m_Character.Get()) || running(m_CutScene.Get()) ||
           running(m_ScreenEffect.Get()) || running(m_Select.Get()) || running(m_TalkBox.Get());
  }
  // Completes the first running direction; the characters complete along with the next one.
  // A choice is never completed by a tap.
  void FinishDirection() {
    if (FinishIfRunning(m_Background.Get())) return;
    FinishIfRunning(m_Character.Get());
    if (FinishIfRunning(m_CutScene.Get()) || FinishIfRunning(m_ScreenEffect.Get())) return;
    FinishIfRunning(m_TalkBox.Get());
  }

  // The episode being played is a replay.
  bool IsReplay() const override { return false; }

 protected:
  // The stage merge of a resume: the last non-empty background, the line's characters, text,
  // illustration and choice, the music and effect where the line names them.
  static void MergeFollowingStage(const VN_EPISODE_DATA& src, VN_EPISODE_DATA& acc) {
    if (!src.BG.IsEmpty()) acc.BG = src.BG;
    acc.CHARACTER = src.CHARACTER;
    acc.SCRIPT = src.SCRIPT;
    acc.ILLUST = src.ILLUST;
    acc.SELECT = src.SELECT;
    if (!src.SOUND.BGM.empty()) acc.SOUND.BGM = src.SOUND.BGM;
    if (!src.SOUND.EFFECT.empty()) acc.SOUND.EFFECT = src.SOUND.EFFECT;
  }

  std::map<int, VN_EPISODE_DATA> m_DicOfEpisodeData;
  std::vector<VN_SELECT_DATA> m_ListOfSelectData;
  StageLayerSlot<UIBaseVNLayer> m_Background, m_Character, m_CutScene, m_Debug, m_Select, m_TalkBox, m_Script,
      m_ScreenEffect;
  bool m_IsEscapeScript = false;
  int m_Index = 0;
  int m_ReplaySelectType = 0;
  kSTATE m_State = kSTATE::None;
  kAUTO m_Auto = kAUTO::None;
  bool m_IsTouch = false;
  host::Vec2 m_PrevTouchPos{};
  kRESOURCE_PATH m_ResourcePath = kRESOURCE_PATH::Resource;
  bool m_Vibration = true;

 private:
  template <class L>
  L* PushLayer(std::string_view path) {
    GameManager& game = GameManager::Instance();
    game.Push<L>(path);
    L* layer = game.GetObject<L>();
    if (!layer) host::log::Error("script player: stage layer {} from '{}' is missing", TypeName<L>(), path);
    return layer;
  }
  template <class L>
  void Register(StageLayerSlot<UIBaseVNLayer>& slot, std::string_view path, bool ignoreEmptyData) {
    L* layer = PushLayer<L>(path);
    slot.Set(layer);
    if (layer) layer->SetIgnoreEmptyData(ignoreEmptyData);
  }
  template <class F>
  void ForEachLayer(F&& f) {
    for (StageLayerSlot<UIBaseVNLayer>* slot : {&m_Background, &m_Character, &m_CutScene, &m_Debug, &m_Select,
                                                &m_TalkBox, &m_Script, &m_ScreenEffect})
      f(*slot);
  }
  template <class Base>
  Base* As(StageLayerSlot<UIBaseVNLayer>& slot) {
    return dynamic_cast<Base*>(slot.Get());
  }

  // A continuation a layer calls once; a late call from an earlier line, or after the player
  // has gone, does nothing.
  VNAction Continuation(std::uint64_t serial, std::function<void()> next) {
    return [weakSerial = std::weak_ptr<std::uint64_t>(m_LineSerial), serial, called = std::make_shared<bool>(false),
            next = std::move(next)] {
      const std::shared_ptr<std::uint64_t> current = weakSerial.lock();
      if (*called || !current || *current != serial) return;
      *called = true;
      next();
    };
  }

  template <class Layer, class Part>
  static void Enable(Layer& layer, const Part& part) {
    layer.SetEnableDirection(true);
    layer.UpdateUI(part);
  }
  template <class Layer, class Part>
  static void Enable(Layer& layer, const Part& part, VNAction continuation) {
    layer.SetEnableDirection(true);
    layer.UpdateUI(part, std::move(continuation));
  }
  static void HideLayer(UIBaseVNLayer& layer) {
    layer.SetEnableDirection(false);
    layer.Hide();
  }

  void UpdateBackground(const VN_BG_DATA& data, VNAction continuation) {
    UIBaseBackground* layer = As<UIBaseBackground>(m_Background);
    if (layer && !(layer->IgnoreEmptyData() && data.IsEmpty())) return Enable(*layer, data, std::move(continuation));
    if (layer) HideLayer(*layer);
    continuation();
  }
  void UpdateCharacter(const std::vector<VN_CHARACTER_DATA>& data) {
    UIBaseCharacter* layer = As<UIBaseCharacter>(m_Character);
    if (!layer) return;
    const bool empty = std::all_of(data.begin(), data.end(), [](const VN_CHARACTER_DATA& c) { return c.IsEmpty(); });
    if (layer->IgnoreEmptyData() && empty) return HideLayer(*layer);
    Enable(*layer, data);
  }
  void UpdateCutScene(const VN_ILLUST_DATA& data) {
    UIBaseCutScene* layer = As<UIBaseCutScene>(m_CutScene);
    if (!layer) return;
    if (layer->IgnoreEmptyData() && data.IsEmpty()) return HideLayer(*layer);
    Enable(*layer, data);
  }
  void UpdateScreenEffect(const VN_SCREEN_EFFECT_DATA& data, VNAction continuation) {
    UIBaseScreenEffect* layer = As<UIBaseScreenEffect>(m_ScreenEffect);
    if (layer && !(layer->IgnoreEmptyData() && data.IsEmpty())) return Enable(*layer, data, std::move(continuation));
    if (layer) HideLayer(*layer);
    continuation();
  }
  void UpdateTalkBox(UIBaseVNLayer& talkBoxLayer, const VN_SCRIPT_DATA& data, VNAction continuation) {
    UIBaseTalkBox* layer = dynamic_cast<UIBaseTalkBox*>(&talkBoxLayer);
    if (layer && !(layer->IgnoreEmptyData() && data.IsEmpty())) return Enable(*layer, data, std::move(continuation));
    if (layer) HideLayer(*layer);
    continuation();
  }
  void UpdateDebug() {
    if (UIBaseVNDebug* layer = As<UIBaseVNDebug>(m_Debug)) layer->UpdateUI(m_Index);
  }
  void UpdateSelect(const VN_EPISODE_SELECT_DATA& data) {
    UIBaseSelect* layer = As<UIBaseSelect>(m_Select);
    if (!layer || data.GROUP_CODE == 0) return;
    std::vector<VN_SELECT_DATA> options;
    for (const VN_SELECT_DATA& option : m_ListOfSelectData)
      if (option.GROUP_CODE == data.GROUP_CODE) options.push_back(option);
    m_State = kSTATE::Select;
    layer->SetEnableDirection(true);
    layer->UpdateUI(data, options);
  }

  static bool FinishIfRunning(UIBaseVNLayer* layer) {
    if (!layer || !layer->EnableDirection()) return false;
    layer->FinishDirection();
    return true;
  }

  void TickAuto() {
    if (OnTouchIgnore() || IsEnableDirection() || MoveToNext()) return;
    // At the end auto play stops; the next tap finishes the episode.
    SetAuto(kAUTO::None);
  }
  void TickManual(const host::Input& input) {
    if (input.rightDown) {
      // The host reports the key going down only: the press is the whole tap.
      m_IsTouch = true;
      m_PrevTouchPos = input.pointerPosition;
      Release();
      return;
    }
    if (input.pointerDown) {
      m_IsTouch = true;
      m_PrevTouchPos = input.pointerPosition;
    }
    if (!m_IsTouch || (input.pointerDown && !input.pointerUp)) return;
    if ((input.pointerHeld || input.pointerUp) && std::fabs(input.pointerPosition.x - m_PrevTouchPos.x) >= kSWIPE_PIXELS) {
      m_IsTouch = false;
      return;
    }
    if (input.pointerUp) Release();
  }
  void Release() {
    if (OnTouchIgnore()) return;
    if (IsEnableDirection()) return FinishDirection();
    if (!MoveToNext()) FinishEpisode(false);
  }

  void DiscardPendingInput() {
    host::Input& input = host::World::Main().input();
    input.pointerDown = input.pointerUp = input.rightDown = false;
    m_IsTouch = false;
  }

  VN_EPISODE_DATA* FindLine(int index) {
    const auto it = m_DicOfEpisodeData.find(index);
    return it == m_DicOfEpisodeData.end() ? nullptr : &it->second;
  }
  void Follow(VN_EPISODE_DATA& line, VN_EPISODE_DATA& acc) {
    m_IsEscapeScript = line.IsEscape();
    CheckFollowingData(line, acc);
  }
  // Walks the branch after the button line up to the resume line; the key it stopped at.
  int FollowBranch(int buttonIndex, VN_EPISODE_DATA& acc) {
    const VN_EPISODE_DATA* button = GetEpisodeData(buttonIndex);
    const int mark = button ? button->SCRIPT.SELECT_TYPE : 0;
    int key = buttonIndex + 1;
    for (; key <= m_Index; ++key) {
      VN_EPISODE_DATA* line = FindLine(key);
      if (!line) continue;
      if (line->SCRIPT.SELECT_TYPE != mark) break;
      Follow(*line, acc);
    }
    return key;
  }
  // The first line from `key` on that belongs to the common story (or is past the resume line).
  int FirstCommonLine(int key) const {
    for (; key <= m_Index; ++key) {
      const VN_EPISODE_DATA* line = GetEpisodeData(key);
      if (line && line->SCRIPT.SELECT_TYPE == 0) break;
    }
    return key;
  }
  static bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
  }

  std::shared_ptr<std::uint64_t> m_LineSerial = std::make_shared<std::uint64_t>(0);
};

}  // namespace Farlane
