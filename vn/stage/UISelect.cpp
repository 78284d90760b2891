#include "vn/stage/UISelect.h"

#include <algorithm>
#include <utility>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "data/Enumerations.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/World.h"
#include "ui/Grid.h"
#include "ui/Sprite.h"
#include "ui/Tween.h"
#include "vn/stage/UIEpisodeTopBar.h"
#include "vn/stage/UISelectText.h"

namespace Farlane {

namespace {

constexpr int kFAVOR = static_cast<int>(kREWARD_TYPE::Favor);
constexpr int kALL_FAVOR = static_cast<int>(kREWARD_TYPE::AllFavor);
constexpr int kITEM = static_cast<int>(kREWARD_TYPE::Item);

// Without a main world no time passes, so a countdown would stand still.
float FrameTime() { return host::World::HasMain() ? host::World::Main().time().deltaTime : 0.f; }

}  // namespace

void UISelect::Initialization() {
  SLayer::Initialization();
  PoolManager& pools = PoolManager::Instance();
  if (!pools.HasKey<UISelectText>()) pools.Create<UISelectText>(Constants::kPREFAB_UI_EPISODE_SELECT_TEXT, 1);
  // The item pop-up of a reward belongs to the screens above the story: its class is found by
  // the name its template gives it.
  if (const host::ComponentClass* itemPopUp = host::ComponentRegistry::Find(kITEM_POPUP_CLASS))
    pools.Create(itemPopUp->type, Constants::kPREFAB_UI_ITEM_POPUP, 1);
  if (m_SpriteRemainingTimeBar) m_RemainingTimebarWidth = m_SpriteRemainingTimeBar->m_Width;
}

// True while the buttons fly in or the countdown runs, provided the layer is attached and visible.
bool UISelect::IsSelect() const { return attached() && sceneObject().activeInHierarchy() && m_IsSelect; }

bool UISelect::IsHintShown() const { return m_ObjectHint && m_ObjectHint->activeSelf(); }

int UISelect::SelectTypeOf(int lineIndex) const { return m_Hooks.selectTypeOf ? m_Hooks.selectTypeOf(lineIndex) : 0; }

void UISelect::PlaySound(std::string_view sound) const {
  if (sound.empty()) return;
  if (m_Hooks.playSound)
    m_Hooks.playSound(sound);
  else
    SoundManager::Instance().PlayEffect("Sound", sound, 1.f);
}

void UISelect::ReportHintAchievements() const {
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user || !m_Hooks.reportAchievement) return;
  // The thresholds add up and nothing is remembered: with a count of 12, Hint1 and Hint10 are both
  // reported on each call, so the hook sees repeats.
  if (user->HINT_COUNT > 0) m_Hooks.reportAchievement(kACHIEVE::Hint1);
  if (user->HINT_COUNT >= 10) m_Hooks.reportAchievement(kACHIEVE::Hint10);
  if (user->HINT_COUNT >= 100) m_Hooks.reportAchievement(kACHIEVE::Hint100);
}

void UISelect::ReportPurchaseAchievements() const {
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user || !m_Hooks.reportAchievement) return;
  const std::size_t bought = user->PLAYER_EPISODE_DATA.PURCHASE_SELECT.size();
  if (bought > 0) m_Hooks.reportAchievement(kACHIEVE::PurchaseSelect1);
  if (bought >= 3) m_Hooks.reportAchievement(kACHIEVE::PurchaseSelect3);
  if (bought >= 10) m_Hooks.reportAchievement(kACHIEVE::PurchaseSelect10);
}

void UISelect::LogEvent(std::string_view event, const std::map<std::string, std::string>& parameters) const {
  if (m_Hooks.logEvent) m_Hooks.logEvent(event, parameters);
}

void UISelect::LogGoodsUse(std::string_view goods, std::string_view place) const {
  if (m_Hooks.logGoodsUse) m_Hooks.logGoodsUse(goods, place);
}

void UISelect::UpdateUI(const VN_EPISODE_SELECT_DATA& selectData, const std::vector<VN_SELECT_DATA>& list) {
  const VNScriptPlayer* player = VNScriptPlayer::Current();
  if (player && player->IsReplay()) {
    Replay(list);
    return;
  }
  ReportHintAchievements();
  if (!CacheSceneObject().activeSelf()) Show();
  m_SelectData = selectData;
  host::Transform* parent = m_TextParent ? &m_TextParent->transform() : &CacheTransform();
  for (const VN_SELECT_DATA& data : list) {
    UISelectText* button = PoolManager::Instance().Pop<UISelectText>(parent);
    if (!button) {
      host::log::Error("choice group {}: no choice button for option {} (template {})", selectData.GROUP_CODE, data.SELECT_INDEX,
                       Constants::kPREFAB_UI_EPISODE_SELECT_TEXT);
      continue;
    }
    button->UpdateUI(data, this);
    button->EnableTouch(false);
    m_SelectTextList.push_back(button);
  }
  CheckHint();
  m_FlyInRoutine = StartRoutine(FlyIn());
}

void UISelect::Replay(const std::vector<VN_SELECT_DATA>& list) {
  VNScriptPlayer* player = VNScriptPlayer::Current();
  const int episode = m_Hooks.playingEpisodeIndex ? m_Hooks.playingEpisodeIndex() : 0;
  const VN_SELECT_DATA* saved = DataManager::Instance().GetReplaySelectData(m_ReplaySelectCount, list, episode);
  if (!saved && !list.empty()) {
    // The saved progress does not know this choice: the replay goes on in the first branch
    // rather than stopping.
    host::log::Warn("replay of episode {}: no saved choice {} in group {}, taking the first option", episode, m_ReplaySelectCount,
                    list.front().GROUP_CODE);
    saved = &list.front();
  }
  if (saved && player) player->SetReplayIndex(saved->BUTTON_INDEX, SelectTypeOf(saved->BUTTON_INDEX));
  ++m_ReplaySelectCount;
  FinishDirection();
}

// Offers the hint when the group has no time limit, all its buttons are Normal and at least one
// gives a favor above zero. The highest favor wins, and the first button on a tie: favors 3, 5 and
// 5 give m_HintIndex 1. The sound ranks are set on the same condition, so an early return leaves
// them untouched.
void UISelect::CheckHint() {
  if (m_ObjectHint) m_ObjectHint->SetActive(false);
  m_HintIndex = -1;
  const bool allNormal = std::all_of(m_SelectTextList.begin(), m_SelectTextList.end(),
                                     [](const UISelectText* b) { return b->Mode() == UISelectText::kMODE::Normal; });
  if (!allNormal) return;
  int best = 0;
  int bestAt = -1;
  std::vector<int> favors;
  for (std::size_t i = 0; i < m_SelectTextList.size(); ++i) {
    const VN_REWARD_DATA* favor = m_SelectTextList[i]->FirstReward(kFAVOR);
    if (!favor) continue;
    favors.push_back(favor->QTY);
    if (favor->QTY > best) {
      best = favor->QTY;
      bestAt = static_cast<int>(i);
    }
  }
  if (bestAt < 0 || m_SelectData.TIME_LIMIT > 0) return;
  // Sorted from high to low, so the first position of a favor is its rank: 3, 5, 5 becomes 5, 5, 3
  // and the buttons get ranks 2, 0 and 0.
  std::sort(favors.begin(), favors.end(), std::greater<>());
  for (UISelectText* button : m_SelectTextList) {
    const VN_REWARD_DATA* favor = button->FirstReward(kFAVOR);
    if (!favor) continue;
    // Equal favors share the better rank.
    button->SetSoundNumber(static_cast<int>(std::find(favors.begin(), favors.end(), favor->QTY) - favors.begin()));
  }
  if (m_ObjectHint) m_ObjectHint->SetActive(true);
  m_HintIndex = bestAt;
}

host::Routine UISelect::FlyIn() {
  // Held for the whole entrance; SelectFinish clears it.
  m_IsSelect = true;
  // The grid places active children only: lay them all out, then let them enter one by one.
  for (UISelectText* button : m_SelectTextList) button->Show();
  if (m_Grid) m_Grid->Reposition();
  std::vector<float> rows;
  for (UISelectText* button : m_SelectTextList) {
    // The grid's heights are kept because each button is next moved out to kFLY_FROM_X and has to
    // come back to its own row. rows[i] belongs to m_SelectTextList[i], so the list must not
    // change while this routine runs.
    rows.push_back(button->CacheTransform().localPosition().y);
    button->Hide();
  }
  for (std::size_t i = 0; i < m_SelectTextList.size(); ++i) {
    // The wait comes between buttons, not before the first. Four buttons take three intervals plus
    // the final flight time.
    if (i > 0) co_await host::Seconds{kSHOW_INTERVAL};
    UISelectText* button = m_SelectTextList[i];
    button->CacheTransform().SetLocalPosition({kFLY_FROM_X, rows[i], 0});
    button->Show();
    if (ui::TweenPosition* tween = button->m_TweenPostion) {
      tween->m_From = {kFLY_FROM_X, rows[i], 0};
      tween->m_To = {0, rows[i], 0};
      tween->m_Duration = kFLY_TIME;
      tween->ResetToBeginning();
      tween->Play();
    }
  }
  // The last button has only just started, so it gets one full flight time. The positions are then
  // set outright, which also brings in a button that has no tween.
  co_await host::Seconds{kFLY_TIME};
  for (std::size_t i = 0; i < m_SelectTextList.size(); ++i)
    m_SelectTextList[i]->CacheTransform().SetLocalPosition({0, rows[i], 0});
  // Marked as finished, so a later DisposeObject does not try to stop it.
  m_FlyInRoutine = 0;
  SelectFinish();
}

void UISelect::SelectFinish() {
  for (UISelectText* button : m_SelectTextList) button->EnableTouch(true);
  // Each pass of TimeBar sets m_IsSelect again, so for a timed group the clearing below lasts no
  // longer than until its next pass.
  TimeSelectCheck();
  m_IsSelect = false;
}

void UISelect::SetBarWidth(float width) {
  if (m_SpriteRemainingTimeBar) m_SpriteRemainingTimeBar->SetSize(width, m_SpriteRemainingTimeBar->m_Height);
}

void UISelect::TimeSelectCheck() {
  if (m_SelectData.TIME_LIMIT <= 0) {
    // A limit of zero or less means an untimed group. Clearing this flag also makes PlayTimer do
    // nothing for it.
    m_TimerShown = false;
    if (m_ObjectTimeBar) m_ObjectTimeBar->SetActive(false);
    return;
  }
  m_TimerShown = true;
  if (m_ObjectTimeBar) m_ObjectTimeBar->SetActive(true);
  SetBarWidth(m_RemainingTimebarWidth);
  m_TotalTime = m_SelectData.TIME_LIMIT;
  m_RunningRoutine = StartRoutine(TimeBar(m_TotalTime));
}

// Counts down from `from`, but scales the bar by m_TotalTime, so a resumed countdown goes on at
// the width where it stopped. With a total of 10 and a full width of 300, 4 left gives 120;
// fractions of a unit are cut off.
host::Routine UISelect::TimeBar(float from) {
  m_remainingTIme = from;
  while (m_remainingTIme > 0) {
    m_IsSelect = true;
    SetBarWidth(static_cast<float>(static_cast<int>(m_remainingTIme * m_RemainingTimebarWidth / m_TotalTime)));
    m_remainingTIme -= FrameTime();
    co_await host::NextFrame{};
  }
  m_IsSelect = false;
  // Cleared before the automatic pick, since a pick calls StopTimer, which would otherwise stop
  // this routine from inside itself.
  m_RunningRoutine = 0;
  MinFavorSelect();
}

// Leaves m_remainingTIme as it is, which is what lets PlayTimer carry on from the same point.
void UISelect::StopTimer() {
  if (m_RunningRoutine == 0) return;
  StopRoutine(m_RunningRoutine);
  m_RunningRoutine = 0;
}

void UISelect::PlayTimer() {
  // Resumes only a countdown that belongs to this group, is stopped and has time left, so a
  // repeated call does not start a second routine.
  if (!m_TimerShown || m_RunningRoutine != 0 || m_remainingTIme <= 0) return;
  m_RunningRoutine = StartRoutine(TimeBar(m_remainingTIme));
}

void UISelect::MinFavorSelect() {
  int bound = kMIN_FAVOR_BOUND;
  UISelectText* lowest = nullptr;
  for (UISelectText* button : m_SelectTextList) {
    auto passes = [&](const VN_REWARD_DATA* r) { return r && r->QTY < bound && button->Mode() == UISelectText::kMODE::Normal; };
    const VN_REWARD_DATA* reward = button->FirstReward(kFAVOR);
    if (!passes(reward)) reward = button->FirstReward(kALL_FAVOR);
    if (!passes(reward)) continue;
    lowest = button;
    bound = reward->QTY;
  }
  if (lowest) lowest->OnClickSelectText();
}

void UISelect::OnPick(UISelectText& button) {
  // The pick's reward is on screen over the options: they take no second pick.
  if (m_IsPresenting) return;
  StopTimer();
  if (button.Mode() != UISelectText::kMODE::AdverTise) {
    CheckReward(button);
    return;
  }
  PlaySound("CONFIRM_b");
  UISelectText* picked = &button;
  if (m_Hooks.adsIgnore && m_Hooks.adsIgnore()) {
    RequestVideo(picked);
    return;
  }
  UIPopUp* popup = PoolManager::Instance().Pop<UIPopUp>();
  if (!popup) {
    host::log::Warn("choice {}: no common pop-up to confirm the video, asking for it at once", button.SelectData().SELECT_INDEX);
    RequestVideo(picked);
    return;
  }
  popup->MainStringText(TextManager::Instance().GetBundleText(kAD_QUESTION_TEXT));
  popup->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, 0, [this] { PlayTimer(); });
  popup->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, 1, [this, picked] { RequestVideo(picked); });
  popup->Show();
}

void UISelect::RequestVideo(UISelectText* picked) {
  if (!m_Hooks.showRewardedVideo) {
    host::log::Error("choice {}: no rewarded video to unlock it", picked->SelectData().SELECT_INDEX);
    return;
  }
  m_Hooks.showRewardedVideo([this, picked](bool rewarded) {
    if (!rewarded) return;
    // The layer may have closed while the video played.
    if (std::find(m_SelectTextList.begin(), m_SelectTextList.end(), picked) == m_SelectTextList.end()) return;
    if (m_Hooks.logStoryEvent) m_Hooks.logStoryEvent("RV_AD_REQUEST", kRV_AD_REQUEST_VALUE);
    CheckReward(*picked);
  });
}

// Builds two things side by side: the request, which says what is asked for, and `done`, which is
// what follows once it is granted. Both depend on whether the option has a reward or price and on
// the button's mode.
void UISelect::CheckReward(UISelectText& button) {
  // Copied, and captured by value below, because the answer may come later and ContinueStory
  // disposes of the buttons before the story moves on.
  const VN_SELECT_DATA data = button.SelectData();
  SelectRequest request;
  request.lastIndex = data.BUTTON_INDEX + 1;
  request.selectIndex = data.SELECT_INDEX;
  request.rewards = data.REWARD;
  ReportPurchaseAchievements();
  VNAction done;
  // Tested before the modes, so an option with neither reward nor price is sent as a plain Select
  // whatever its mode.
  if (data.REWARD.empty() && data.PAY.IsEmpty()) {
    request.kind = kSELECT_REQUEST::Select;
    done = [this, data] { ContinueStory(data); };
  } else if (button.Mode() == UISelectText::kMODE::Normal) {
    request.kind = kSELECT_REQUEST::SelectReward;
    // The sound is fetched now for the same reason as the data: the button may be gone when this
    // runs.
    done = [this, data, sound = button.ConfirmSound()] {
      PlaySound(sound);
      SelectReward(data, false);
    };
  } else if (button.Mode() == UISelectText::kMODE::AdverTise) {
    request.kind = kSELECT_REQUEST::SelectReward;
    done = [this, data] { SelectReward(data, false); };
  } else {
    // The remaining modes carry a price. When IsPurchase holds, only the reward is requested;
    // otherwise the cost goes along as a negative quantity, so a need of 5 is sent as -5.
    request.kind = button.IsPurchase() ? kSELECT_REQUEST::SelectReward : kSELECT_REQUEST::PurchaseSelect;
    if (!button.IsPurchase()) {
      request.needItem = data.PAY.NEED_ITEM;
      request.needQty = -data.PAY.NEED_QTY;
    }
    const bool paysWithGoods = !button.IsPurchase();
    const bool storyObject = DataManager::Instance().GetItemType(data.PAY.NEED_ITEM) == static_cast<int>(kITEM_TYPE::ObjectItem);
    done = [this, data, paysWithGoods, storyObject] {
      // A price in story objects is kept out of the ruby log.
      if (paysWithGoods && !storyObject) LogGoodsUse("RUBY", "dialog_action");
      PlaySound("CONFIRM_a");
      if (paysWithGoods) LogEvent("USE_RUBY_PURCHASE_SELECT");
      SelectReward(data, true);
      if (paysWithGoods) ReportPurchaseAchievements();
    };
  }
  if (m_Hooks.sendPick) {
    m_Hooks.sendPick(request, std::move(done));
  } else if (button.Mode() == UISelectText::kMODE::Normal) {
    // No server in this run: a free pick still goes on; a priced one cannot be paid.
    done();
  } else {
    host::log::Error("choice {}: no request to pay for it", data.SELECT_INDEX);
  }
}

void UISelect::SelectReward(const VN_SELECT_DATA& data, bool purchased) {
  // The first presentable reward is shown; when it is a favor, the one the request granted.
  for (const VN_REWARD_DATA& reward : data.REWARD) {
    if (reward.TYPE != kITEM && reward.TYPE != kFAVOR && reward.TYPE != kALL_FAVOR) continue;
    if (!m_Hooks.presentReward) break;
    const VN_REWARD_DATA* favor = reward.TYPE == kITEM ? nullptr : AppliedFavorReward(data.REWARD);
    m_IsPresenting = true;
    for (UISelectText* button : m_SelectTextList) button->EnableTouch(false);
    m_Hooks.presentReward(favor ? *favor : reward, purchased, [this, data] {
      m_IsPresenting = false;
      ContinueStory(data);
    });
    return;
  }
  ContinueStory(data);
}

void UISelect::ContinueStory(const VN_SELECT_DATA& data) {
  // Line and type are worked out before the layer is disposed, and only these two values are
  // needed afterwards.
  const int buttonLine = data.BUTTON_INDEX;
  const int selectType = SelectTypeOf(buttonLine);
  // The choice closes first, so the branch's first line finds no choice on screen.
  DisposeObject();
  if (VNScriptPlayer* player = VNScriptPlayer::Current()) player->MoveToSelect(buttonLine + 1, selectType);
}

void UISelect::OnClickHint() {
  if (!m_Hooks.sendHint) {
    host::log::Error("choice group {}: no request to buy the hint", m_SelectData.GROUP_CODE);
    return;
  }
  m_Hooks.sendHint(kHINT_ITEM, -1, [this] {
    LogGoodsUse("HINT", "null");
    PlaySound("HINT");
    ReportHintAchievements();
    LogEvent("USE_ITEM_HINT");
    const UserData* user = DataManager::Instance().GetUserData();
    if (user && user->HINT_COUNT == 1) {
      const VNScriptPlayer* player = VNScriptPlayer::Current();
      LogEvent("FIRST_USE_ITEM_HINT", {{"DIRECTION_FILE", m_Hooks.directionFile ? m_Hooks.directionFile() : std::string()},
                                       {"INDEX", std::to_string(player ? player->GetCurrentIndex() : 0)}});
    }
    if (m_ObjectHint) m_ObjectHint->SetActive(false);
    if (m_HintIndex >= 0 && m_HintIndex < static_cast<int>(m_SelectTextList.size()))
      m_SelectTextList[static_cast<std::size_t>(m_HintIndex)]->HintSetting();
  });
}

void UISelect::Notify(const NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (!notify) return;
  switch (*notify) {
    case kNOTIFY::DisposeObject:
      m_TimerShown = false;
      if (m_ObjectTimeBar) m_ObjectTimeBar->SetActive(false);
      DisposeObject();
      break;
    case kNOTIFY::StopTimer: StopTimer(); break;
    case kNOTIFY::PlayTimer: PlayTimer(); break;
    case kNOTIFY::ChargedCheck:
      for (UISelectText* button : m_SelectTextList) button->ChargedCheck();
      break;
  }
}

void UISelect::DisposeObject() {
  StopTimer();
  if (m_FlyInRoutine != 0) StopRoutine(m_FlyInRoutine);
  m_FlyInRoutine = 0;
  for (UISelectText* button : std::exchange(m_SelectTextList, {})) button->DisposeObject();
  if (m_SpriteRemainingTimeBar) {
    m_SpriteRemainingTimeBar->m_FillAmount = 1;
    SetBarWidth(m_RemainingTimebarWidth);
  }
  if (m_ObjectHint) m_ObjectHint->SetActive(false);
  m_IsSelect = false;
  m_IsPresenting = false;
  FinishDirection();
  SLayer::DisposeObject();
}

void UISelect::FinishDirection() {
  SetEnableDirection(false);
  // Uses SetActive instead of Hide, because Hide also resets m_ReplaySelectCount, which has to
  // survive from one replayed choice to the next.
  CacheSceneObject().SetActive(false);
}

void UISelect::OnEscapeEvent() { UIEpisodeTopBar::BackKeyInEpisode(); }

void UISelect::Hide() {
  SLayer::Hide();
  // The next replay starts again from saved choice 0.
  m_ReplaySelectCount = 0;
}

HOST_COMPONENT(UISelect)

}  // namespace Farlane
