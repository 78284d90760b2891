#pragma once
// The choice layer: the options of a branching point fly in one after another, may be priced,
// unlocked by an advertisement or revealed by a hint, may run against a time limit (which picks
// the lowest-favor option), and report the pick before the story goes on in its branch.
#include <boost/describe.hpp>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enumerations.h"
#include "vn/StageInterfaces.h"

namespace host {
class SceneObject;
}
namespace ui {
class Grid;
class Sprite;
}  // namespace ui

namespace Farlane {

class UISelectText;

// The story request a pick is reported with.
enum class kSELECT_REQUEST { Select = 0, SelectReward = 1, PurchaseSelect = 2 };
BOOST_DESCRIBE_ENUM(kSELECT_REQUEST, Select, SelectReward, PurchaseSelect)

struct SelectRequest {
  kSELECT_REQUEST kind = kSELECT_REQUEST::Select;
  int lastIndex = 0;  // the line after the option's button line
  int selectIndex = 0;
  int needItem = 0;
  int needQty = 0;  // negative: spent
  // Every reward of the option, presented or not, goes to the server.
  std::vector<VN_REWARD_DATA> rewards;
};

// What the choice layer asks of the episode play and of the server side. Each hook calls its
// continuation only on success; a refused request leaves the options open.
struct SelectHooks {
  // SELECT_TYPE of a script line (the branch mark of an option's button line).
  std::function<int(int lineIndex)> selectTypeOf;
  // The episode being replayed, for the saved choices.
  std::function<int()> playingEpisodeIndex;
  std::function<void(const SelectRequest& request, VNAction done)> sendPick;
  std::function<void(int itemCode, int qty, VNAction done)> sendHint;
  // The player has bought freedom from ads: the video is granted without the question.
  std::function<bool()> adsIgnore;
  std::function<void(std::function<void(bool rewarded)> done)> showRewardedVideo;
  // The item pop-up or the favor presentation of the reward; `purchased` gives it its bought look.
  std::function<void(const VN_REWARD_DATA& reward, bool purchased, VNAction closed)> presentReward;
  std::function<void(std::string_view sound)> playSound;
  // The episode's script file, for the analytics of the first hint.
  std::function<std::string()> directionFile;
  std::function<void(kACHIEVE achievement)> reportAchievement;
  std::function<void(std::string_view event, const std::map<std::string, std::string>& parameters)> logEvent;
  // Goods spent (`goods`: "RUBY", "HINT") and where.
  std::function<void(std::string_view goods, std::string_view place)> logGoodsUse;
  // A story event with its value for the social SDK (the rewarded video's request).
  std::function<void(std::string_view name, double value)> logStoryEvent;
};
BOOST_DESCRIBE_STRUCT(SelectHooks, (),
                      (selectTypeOf, playingEpisodeIndex, sendPick, sendHint, adsIgnore, showRewardedVideo, presentReward,
                       playSound, directionFile, reportAchievement, logEvent, logGoodsUse, logStoryEvent))

class UISelect : public UIBaseSelect {
 public:
  enum class kNOTIFY { DisposeObject = 0, StopTimer = 1, PlayTimer = 2, ChargedCheck = 3 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, DisposeObject, StopTimer, PlayTimer, ChargedCheck)

  // An automatic pick only considers favor below this bound.
  static constexpr int kMIN_FAVOR_BOUND = 100;
  static constexpr int kHINT_ITEM = 302;
  // The question before an ad video; its answers are the shared confirm and cancel texts.
  static constexpr int kAD_QUESTION_TEXT = 205;
  static constexpr std::string_view kITEM_POPUP_CLASS = "UIItemPopUp";
  // The value the social SDK hears with the request of a rewarded video.
  static constexpr double kRV_AD_REQUEST_VALUE = 0.02;

  void Awake() override { Initialization(); }
  void Initialization() override;
  void UpdateUI(const VN_EPISODE_SELECT_DATA& selectData, const std::vector<VN_SELECT_DATA>& list) override;
  void Notify(const NotifyValue& value) override;
  // Closes the layer: the buttons go back to their pool.
  void DisposeObject() override;
  void FinishDirection() override;
  void Hide() override;
  // The back key is the episode top bar's exit.
  void OnEscapeEvent() override;
  void OnClickHint();
  // The player (or the time-out) picked `button`.
  void OnPick(UISelectText& button);

  void StopTimer();
  void PlayTimer();
  // The options are flying in or the timer runs: the episode must not be left now.
  bool IsSelect() const;
  bool IsHintShown() const;
  int HintIndex() const { return m_HintIndex; }
  float RemainingTime() const { return m_remainingTIme; }
  const std::vector<UISelectText*>& Buttons() const { return m_SelectTextList; }

  SelectHooks m_Hooks;

  float kFLY_FROM_X = 750;
  float kFLY_TIME = 0.2f;
  float kSHOW_INTERVAL = 0.3f;
  host::SceneObject* m_TextParent = nullptr;
  ui::Grid* m_Grid = nullptr;
  ui::Sprite* m_SpriteRemainingTimeBar = nullptr;
  host::SceneObject* m_ObjectTimeBar = nullptr;
  host::SceneObject* m_ObjectHint = nullptr;

  BOOST_DESCRIBE_CLASS(UISelect, (), (OnClickHint, StopTimer, PlayTimer),
                       (kFLY_FROM_X, kFLY_TIME, kSHOW_INTERVAL, m_TextParent, m_Grid, m_SpriteRemainingTimeBar, m_ObjectTimeBar,
                        m_ObjectHint),
                       ())

 private:
  void Replay(const std::vector<VN_SELECT_DATA>& list);
  void CheckHint();
  host::Routine FlyIn();
  void SelectFinish();
  void TimeSelectCheck();
  host::Routine TimeBar(float from);
  void MinFavorSelect();
  void RequestVideo(UISelectText* picked);
  void CheckReward(UISelectText& button);
  void SelectReward(const VN_SELECT_DATA& data, bool purchased);
  void ContinueStory(const VN_SELECT_DATA& data);
  void PlaySound(std::string_view sound) const;
  void ReportHintAchievements() const;
  void ReportPurchaseAchievements() const;
  void LogEvent(std::string_view event, const std::map<std::string, std::string>& parameters = {}) const;
  void LogGoodsUse(std::string_view goods, std::string_view place) const;
  int SelectTypeOf(int lineIndex) const;
  void SetBarWidth(float width);

  float m_RemainingTimebarWidth = 0;
  std::vector<UISelectText*> m_SelectTextList;
  VN_EPISODE_SELECT_DATA m_SelectData;
  int m_HintIndex = -1;
  float m_remainingTIme = 0;
  float m_TotalTime = 0;
  bool m_IsSelect = false;
  int m_ReplaySelectCount = 0;
  host::RoutineId m_RunningRoutine = 0;
  host::RoutineId m_FlyInRoutine = 0;
  bool m_TimerShown = false;
  bool m_IsPresenting = false;  // a pick's reward is being presented
};

}  // namespace Farlane
