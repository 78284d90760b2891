#include "vn/player/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/GameManager.h"
#include "host/Device.h"
#include "host/Log.h"
#include "host/World.h"

namespace Farlane {

namespace {

template <class Base>
Base* As(const StageLayerSlot<UIBaseVNLayer>& slot) {
  return dynamic_cast<Base*>(slot.Get());
}

template <class Layer, class Part>
void Enable(Layer& layer, const Part& part) {
  layer.SetEnableDirection(true);
  layer.UpdateUI(part);
}
template <class Layer, class Part>
void Enable(Layer& layer, const Part& part, VNAction continuation) {
  layer.SetEnableDirection(true);
  layer.UpdateUI(part, std::move(continuation));
}
void HideLayer(UIBaseVNLayer& layer) {
  layer.SetEnableDirection(false);
  layer.Hide();
}

bool FinishIfRunning(UIBaseVNLayer* layer) {
  if (!layer || !layer->EnableDirection()) return false;
  layer->FinishDirection();
  return true;
}

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

}  // namespace

void ScriptPlayer::SetEpisodeData(const std::vector<VN_EPISODE_DATA>& list) {
  m_DicOfEpisodeData.clear();
  for (const VN_EPISODE_DATA& line : list) {
    if (!m_DicOfEpisodeData.emplace(line.INDEX, line).second)
      host::log::Warn("episode script: line {} appears twice; the first is kept", line.INDEX);
  }
}

void ScriptPlayer::Play() {
  DiscardPendingInput();
  m_Play->index = 0;
  m_Play->isEscapeScript = false;
  m_Play->state = kSTATE::Talk;
  MoveToNext(1, 0);
  OnPlay();
}

void ScriptPlayer::SetReplayIndex(int index, int selectType) {
  m_Play->replaySelectType = selectType;
  m_Play->state = kSTATE::SelectTalk;
  m_Play->index = index;
}

void ScriptPlayer::SetAuto(kAUTO mode) {
  m_Play->autoPlay = mode;
  OnChangedAuto();
}

const VN_EPISODE_DATA* ScriptPlayer::GetEpisodeData(int index) const {
  const auto it = m_DicOfEpisodeData.find(index);
  return it == m_DicOfEpisodeData.end() ? nullptr : &it->second;
}

std::string ScriptPlayer::GetScript(int index) const {
  const VN_EPISODE_DATA* line = GetEpisodeData(index);
  return line ? line->SCRIPT.TEXT : std::string();
}

void ScriptPlayer::DisposeState() {
  SetAuto(kAUTO::None);
  m_Play->state = kSTATE::None;
  m_Play->index = 0;
  ++m_Play->lineSerial;
}

bool ScriptPlayer::MoveToSelect(int index, int scriptType) {
  m_Play->state = kSTATE::SelectTalk;
  return MoveToNext(index, scriptType);
}

void ScriptPlayer::PlayFollowing(int index, const std::vector<int>& selectedGroups) {
  ScriptPlayState& play = *m_Play;
  play.isEscapeScript = false;
  play.index = GetEpisodeData(index) ? index : 1;
  const VN_EPISODE_DATA* resumeLine = GetEpisodeData(play.index);
  play.state = resumeLine && resumeLine->SCRIPT.SELECT_TYPE != 0 ? kSTATE::SelectTalk : kSTATE::Talk;
  VN_EPISODE_DATA acc;
  for (int key = 1; key <= play.index; ++key) {
    const VN_EPISODE_DATA* line = GetEpisodeData(key);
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

bool ScriptPlayer::MoveToNext(int nextIndex, int scriptType) {
  ScriptPlayState& play = *m_Play;
  if (IsReplay()) scriptType = play.replaySelectType;
  if (play.isEscapeScript) return false;
  const int prev = play.index;
  play.index = nextIndex;
  const VN_EPISODE_DATA* line = GetEpisodeData(nextIndex);
  if (!line) return false;
  if (play.state == kSTATE::SelectTalk) {
    if (scriptType == 0) {
      const VN_EPISODE_DATA* previous = GetEpisodeData(prev);
      scriptType = previous ? previous->SCRIPT.SELECT_TYPE : 0;
    }
    if (scriptType != 0 && scriptType != line->SCRIPT.SELECT_TYPE) {
      // The branch has ended: the other options' branches are passed over.
      play.state = kSTATE::Talk;
      int idx = nextIndex;
      while (GetEpisodeData(idx)->SCRIPT.SELECT_TYPE != 0) {
        if (!GetEpisodeData(++idx)) return false;
      }
      return MoveToNext(idx, 0);
    }
  }
  // Only a line that is played ends the episode: a line passed over with another option's
  // branch never does.
  play.isEscapeScript = line->IsEscape();
  play.replaySelectType = 0;
  if (!OnCheckCondition()) return MoveToNext(play.index + 1, 0);
  if (OnBreakCondition()) return false;
  UpdateData(VN_EPISODE_DATA(*line));
  return true;
}

void ScriptPlayer::UpdateData(VN_EPISODE_DATA data) {
  const std::uint64_t serial = ++m_Play->lineSerial;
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

bool ScriptPlayer::IsEnableDirection() {
  const auto running = [](UIBaseVNLayer* layer) {
    return layer && layer->EnableDirection() && layer->sceneObject().activeInHierarchy();
  };
  return running(m_Background.Get()) || running(m_Character.Get()) || running(m_CutScene.Get()) ||
         running(m_ScreenEffect.Get()) || running(m_Select.Get()) || running(m_TalkBox.Get());
}

void ScriptPlayer::FinishDirection() {
  if (FinishIfRunning(m_Background.Get())) return;
  FinishIfRunning(m_Character.Get());
  if (FinishIfRunning(m_CutScene.Get()) || FinishIfRunning(m_ScreenEffect.Get())) return;
  FinishIfRunning(m_TalkBox.Get());
}

void ScriptPlayer::MergeFollowingStage(const VN_EPISODE_DATA& src, VN_EPISODE_DATA& acc) {
  if (!src.BG.IsEmpty()) acc.BG = src.BG;
  acc.CHARACTER = src.CHARACTER;
  acc.SCRIPT = src.SCRIPT;
  acc.ILLUST = src.ILLUST;
  acc.SELECT = src.SELECT;
  if (!src.SOUND.BGM.empty()) acc.SOUND.BGM = src.SOUND.BGM;
  if (!src.SOUND.EFFECT.empty()) acc.SOUND.EFFECT = src.SOUND.EFFECT;
}

void ScriptPlayer::Tick() {
  if (m_Play->state != kSTATE::Talk && m_Play->state != kSTATE::SelectTalk) return;
  if (m_Play->autoPlay != kAUTO::None)
    TickAuto();
  else
    TickManual(host::World::Main().input());
}

void ScriptPlayer::DisposePlayer() {
  DisposeState();
  ForEachLayer([](StageLayerSlot<UIBaseVNLayer>& slot) {
    if (UIBaseVNLayer* layer = slot.Get()) GameManager::Instance().Pop(layer);
    slot.Forget();
  });
  m_DicOfEpisodeData.clear();
  m_ListOfSelectData.clear();
  WithdrawCurrent();
}

void ScriptPlayer::HideStage() {
  ForEachLayer([](StageLayerSlot<UIBaseVNLayer>& slot) {
    if (UIBaseVNLayer* layer = slot.Get()) layer->Hide();
  });
}

VNAction ScriptPlayer::Continuation(std::uint64_t serial, std::function<void()> next) {
  return [weakPlay = std::weak_ptr<const ScriptPlayState>(m_Play), serial, called = std::make_shared<bool>(false),
          next = std::move(next)] {
    const std::shared_ptr<const ScriptPlayState> play = weakPlay.lock();
    if (*called || !play || play->lineSerial != serial) return;
    *called = true;
    next();
  };
}

void ScriptPlayer::UpdateBackground(const VN_BG_DATA& data, VNAction continuation) {
  UIBaseBackground* layer = As<UIBaseBackground>(m_Background);
  if (layer && !(layer->IgnoreEmptyData() && data.IsEmpty())) return Enable(*layer, data, std::move(continuation));
  if (layer) HideLayer(*layer);
  continuation();
}

void ScriptPlayer::UpdateCharacter(const std::vector<VN_CHARACTER_DATA>& data) {
  UIBaseCharacter* layer = As<UIBaseCharacter>(m_Character);
  if (!layer) return;
  const bool empty = std::all_of(data.begin(), data.end(), [](const VN_CHARACTER_DATA& c) { return c.IsEmpty(); });
  if (layer->IgnoreEmptyData() && empty) return HideLayer(*layer);
  Enable(*layer, data);
}

void ScriptPlayer::UpdateCutScene(const VN_ILLUST_DATA& data) {
  UIBaseCutScene* layer = As<UIBaseCutScene>(m_CutScene);
  if (!layer) return;
  if (layer->IgnoreEmptyData() && data.IsEmpty()) return HideLayer(*layer);
  Enable(*layer, data);
}

void ScriptPlayer::UpdateScreenEffect(const VN_SCREEN_EFFECT_DATA& data, VNAction continuation) {
  UIBaseScreenEffect* layer = As<UIBaseScreenEffect>(m_ScreenEffect);
  if (layer && !(layer->IgnoreEmptyData() && data.IsEmpty())) return Enable(*layer, data, std::move(continuation));
  if (layer) HideLayer(*layer);
  continuation();
}

void ScriptPlayer::UpdateTalkBox(UIBaseVNLayer& talkBoxLayer, const VN_SCRIPT_DATA& data, VNAction continuation) {
  UIBaseTalkBox* layer = dynamic_cast<UIBaseTalkBox*>(&talkBoxLayer);
  if (layer && !(layer->IgnoreEmptyData() && data.IsEmpty())) return Enable(*layer, data, std::move(continuation));
  if (layer) HideLayer(*layer);
  continuation();
}

void ScriptPlayer::UpdateDebug() {
  if (UIBaseVNDebug* layer = As<UIBaseVNDebug>(m_Debug)) layer->UpdateUI(m_Play->index);
}

void ScriptPlayer::UpdateSelect(const VN_EPISODE_SELECT_DATA& data) {
  UIBaseSelect* layer = As<UIBaseSelect>(m_Select);
  if (!layer || data.GROUP_CODE == 0) return;
  std::vector<VN_SELECT_DATA> options;
  for (const VN_SELECT_DATA& option : m_ListOfSelectData)
    if (option.GROUP_CODE == data.GROUP_CODE) options.push_back(option);
  m_Play->state = kSTATE::Select;
  layer->SetEnableDirection(true);
  layer->UpdateUI(data, options);
}

void ScriptPlayer::TickAuto() {
  if (OnTouchIgnore() || IsEnableDirection() || MoveToNext()) return;
  // At the end auto play stops; the next tap finishes the episode.
  SetAuto(kAUTO::None);
}

void ScriptPlayer::TickManual(const host::Input& input) {
  ScriptPlayState& play = *m_Play;
  if (input.rightDown) {
    // The host reports the key going down only: the press is the whole tap.
    play.isTouch = true;
    play.prevTouchPos = input.pointerPosition;
    Release();
    return;
  }
  if (input.pointerDown) {
    play.isTouch = true;
    play.prevTouchPos = input.pointerPosition;
  }
  if (!play.isTouch || (input.pointerDown && !input.pointerUp)) return;
  if ((input.pointerHeld || input.pointerUp) && std::fabs(input.pointerPosition.x - play.prevTouchPos.x) >= kSWIPE_PIXELS) {
    play.isTouch = false;
    return;
  }
  if (input.pointerUp) Release();
}

void ScriptPlayer::Release() {
  if (OnTouchIgnore()) return;
  if (IsEnableDirection()) return FinishDirection();
  if (!MoveToNext()) FinishEpisode(false);
}

void ScriptPlayer::DiscardPendingInput() {
  host::Input& input = host::World::Main().input();
  input.pointerDown = input.pointerUp = input.rightDown = false;
  m_Play->isTouch = false;
}

void ScriptPlayer::Follow(const VN_EPISODE_DATA& line, VN_EPISODE_DATA& acc) {
  m_Play->isEscapeScript = line.IsEscape();
  CheckFollowingData(line, acc);
}

int ScriptPlayer::FollowBranch(int buttonIndex, VN_EPISODE_DATA& acc) {
  const VN_EPISODE_DATA* button = GetEpisodeData(buttonIndex);
  const int mark = button ? button->SCRIPT.SELECT_TYPE : 0;
  int key = buttonIndex + 1;
  for (; key <= m_Play->index; ++key) {
    const VN_EPISODE_DATA* line = GetEpisodeData(key);
    if (!line) continue;
    if (line->SCRIPT.SELECT_TYPE != mark) break;
    Follow(*line, acc);
  }
  return key;
}

int ScriptPlayer::FirstCommonLine(int key) const {
  for (; key <= m_Play->index; ++key) {
    const VN_EPISODE_DATA* line = GetEpisodeData(key);
    if (line && line->SCRIPT.SELECT_TYPE == 0) break;
  }
  return key;
}

}  // namespace Farlane
