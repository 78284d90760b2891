#pragma once
// The script player: steps through the numbered lines of one episode and hands each part of a
// line to the stage layer that shows it, in a fixed order, each part waiting for the one before
// (background, then characters, illustration and screen effect, then the text, then the choice).
// A tap completes whatever direction is running, or else advances; a choice suspends the script
// until the choice layer enters the picked branch; auto play advances as soon as no layer holds a
// direction. VNScriptManager<T> puts it on a scene object as a singleton and registers the stage
// layers; the game's player derives from that and fills in the hooks.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/Input.h"
#include "vn/StageInterfaces.h"
#include "vn/player/StageLayerSlot.h"

namespace Farlane {

// Everything that changes while an episode plays. The script does not change while it plays, and
// what is on stage is the layers' own.
struct ScriptPlayState {
  // The current line number.
  int index = 0;
  kVN_STATE state = kVN_STATE::None;
  kAUTO autoPlay = kAUTO::None;
  // The line last taken ends the episode: no further line can be reached.
  bool isEscapeScript = false;
  // The branch mark a replayed choice forces on the next advance.
  int replaySelectType = 0;
  // A press that may become a tap is tracked, from this pointer position.
  bool isTouch = false;
  host::Vec2 prevTouchPos{};
  // Counts the lines handed to the stage: a layer's continuation belongs to one line.
  std::uint64_t lineSerial = 0;
};

class ScriptPlayer : public VNScriptPlayer {
 public:
  using kSTATE = kVN_STATE;
  // A horizontal move of this many device pixels while held turns a press into a swipe.
  static constexpr float kSWIPE_PIXELS = 10;

  // Keys the lines by INDEX; of two lines with one INDEX the first is kept.
  void SetEpisodeData(const std::vector<VN_EPISODE_DATA>& list);
  void SetSelectData(std::vector<VN_SELECT_DATA> list) { m_ListOfSelectData = std::move(list); }

  // Starts at line 1.
  void Play();

  bool MoveToNext() override { return MoveToNext(m_Play->index + 1, 0); }
  void SetReplayIndex(int index, int selectType) override;

  kAUTO Auto() const override { return m_Play->autoPlay; }
  void SetAuto(kAUTO mode);
  kSTATE State() const override { return m_Play->state; }
  bool IsPlay() const { return m_Play->state != kSTATE::None; }
  int GetCurrentIndex() const override { return m_Play->index; }
  kRESOURCE_PATH ResourcePath() const override { return m_ResourcePath; }
  void SetResourcePath(kRESOURCE_PATH path) { m_ResourcePath = path; }
  bool Vibration() const { return m_Vibration; }
  void SetVibration(bool on) { m_Vibration = on; }
  bool IsEscapeScript() const { return m_Play->isEscapeScript; }

  // The line, or nullptr.
  const VN_EPISODE_DATA* GetEpisodeData(int index) const;
  // How many lines the loaded script has.
  int LineCount() const { return static_cast<int>(m_DicOfEpisodeData.size()); }
  std::string GetScript(int index) const override;

  void DisposeState();
  void Skip() {}

  // Hooks, in the order the game's player meets them.
  virtual void UpdateApplicationFocus(bool active) = 0;
  // Resume: merges line `src` into the rebuilt stage `acc`.
  virtual void CheckFollowingData(const VN_EPISODE_DATA& src, VN_EPISODE_DATA& acc) = 0;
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
  bool MoveToSelect(int index, int scriptType) override;
  virtual void OnPlay() {}
  virtual void OnChangedAuto() {}

  // Resumes at line `index` with the taken options' SELECT_INDEX values: the stage is rebuilt
  // as it stood there from every line the player went through. Inside a choice only the taken
  // option's branch is walked; the walk then goes on at the first common line after it, so the
  // lines of options not taken reach neither the stage nor the episode log.
  virtual void PlayFollowing(int index, const std::vector<int>& selectedGroups);

  // Advances to line `nextIndex`; whether a line was started.
  virtual bool MoveToNext(int nextIndex, int scriptType);

  // Hands the parts of one line to the stage layers in order.
  virtual void UpdateData(VN_EPISODE_DATA data);

  // Any stage direction running on a visible layer.
  virtual bool IsEnableDirection();
  // Completes the first running direction; the characters complete along with the next one.
  // A choice is never completed by a tap.
  void FinishDirection();

  // The episode being played is a replay.
  bool IsReplay() const override { return false; }

 protected:
  // The stage merge of a resume: the last non-empty background, the line's characters, text,
  // illustration and choice, the music and effect where the line names them.
  static void MergeFollowingStage(const VN_EPISODE_DATA& src, VN_EPISODE_DATA& acc);

  // VNScriptManager<T> passes its scene object's frame ticks, restart and Hide() on to these.
  // A frame: in auto play the next line once no direction runs, else this frame's taps.
  void Tick();
  // The restart: the state goes, the stage layers leave the layer stack, the script is
  // forgotten and the layers no longer reach the player.
  void DisposePlayer();
  // Hides every stage layer; the player itself stays active.
  void HideStage();

  // The registered stage layers, each possibly empty.
  StageLayerSlot<UIBaseVNLayer> m_Background, m_Character, m_CutScene, m_Debug, m_Select, m_TalkBox, m_Script, m_ScreenEffect;

 private:
  template <class F>
  void ForEachLayer(F&& f) {
    for (StageLayerSlot<UIBaseVNLayer>* slot :
         {&m_Background, &m_Character, &m_CutScene, &m_Debug, &m_Select, &m_TalkBox, &m_Script, &m_ScreenEffect})
      f(*slot);
  }

  // A continuation a layer calls once; a late call from an earlier line, or after the player
  // has gone, does nothing.
  VNAction Continuation(std::uint64_t serial, std::function<void()> next);

  void UpdateBackground(const VN_BG_DATA& data, VNAction continuation);
  void UpdateCharacter(const std::vector<VN_CHARACTER_DATA>& data);
  void UpdateCutScene(const VN_ILLUST_DATA& data);
  void UpdateScreenEffect(const VN_SCREEN_EFFECT_DATA& data, VNAction continuation);
  void UpdateTalkBox(UIBaseVNLayer& talkBoxLayer, const VN_SCRIPT_DATA& data, VNAction continuation);
  void UpdateDebug();
  void UpdateSelect(const VN_EPISODE_SELECT_DATA& data);

  void TickAuto();
  void TickManual(const host::Input& input);
  void Release();
  void DiscardPendingInput();

  void Follow(const VN_EPISODE_DATA& line, VN_EPISODE_DATA& acc);
  // Walks the branch after the button line up to the resume line; the key it stopped at.
  int FollowBranch(int buttonIndex, VN_EPISODE_DATA& acc);
  // The first line from `key` on that belongs to the common story (or is past the resume line).
  int FirstCommonLine(int key) const;

  std::map<int, VN_EPISODE_DATA> m_DicOfEpisodeData;
  std::vector<VN_SELECT_DATA> m_ListOfSelectData;
  kRESOURCE_PATH m_ResourcePath = kRESOURCE_PATH::Resource;
  bool m_Vibration = true;
  // Shared so that a layer's late continuation can tell whether the player is still there.
  const std::shared_ptr<ScriptPlayState> m_Play = std::make_shared<ScriptPlayState>();
};

}  // namespace Farlane
