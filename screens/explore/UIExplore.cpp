#include "screens/explore/UIExplore.h"

#include <fmt/format.h>
#include <algorithm>
#include <boost/algorithm/string/replace.hpp>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "net/NetworkManager.h"
#include "platform/AchievementManager.h"
#include "platform/EventManager.h"
#include "screens/common/UIItemPopUp.h"
#include "screens/explore/UIExploreItemList.h"
#include "screens/explore/UIExplorePopup.h"
#include "screens/lobby/LobbyLinks.h"
#include "screens/lobby/UILobby.h"
#include "ui/Animation.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/TouchArea.h"

namespace {

using gamble::PlayEffect;
using kMODE = explore::kMODE;

constexpr int kRUBY = static_cast<int>(kITEM::RUBY);
// Server texts: the description in each mode, the ad button in the first two, an ad available,
// and the questions before a place change and before finishing now ("{0}" = rubies).
constexpr int kTEXT_DESC_START = 13003;
constexpr int kTEXT_DESC_PLAYING = 13004;
constexpr int kTEXT_DESC_CLEAR = 13005;
constexpr int kTEXT_AD_CHANGES_PLACE = 13010;
constexpr int kTEXT_AD_CUTS_TIME = 13011;
constexpr int kTEXT_AD_AVAILABLE = 14002;
constexpr int kTEXT_ASK_CHANGE = 13013;
constexpr int kTEXT_ASK_FINISH = 13015;
// Rubies per block of the finish-now price; the value table names it with no constant.
constexpr int kIVALUE_EXPLORE_RUBY_PER_BLOCK = 4109;
constexpr int kAD_DECORATIONS = 8;
constexpr std::string_view kCHANGE_CLIP = "change";
// The pop-up's button looks.
constexpr int kLOOK_PLAIN = 0;
constexpr int kLOOK_CONFIRM = 1;
constexpr int kLOOK_RUBY = 2;
constexpr std::int64_t kMS_PER_SECOND = 1000;

float FrameTime() { return host::World::Main().time().deltaTime; }
int Value(int key) { return DataManager::Instance().GetValueData(key); }
std::int64_t Now() { return DataManager::Instance().GetCurrentUTCTime(); }
// Whole seconds until `end`, a started second counted, so the time is over exactly when 0.
std::int64_t SecondsUntil(std::int64_t end) {
  const std::int64_t ms = end - Now();
  return ms > 0 ? (ms + kMS_PER_SECOND - 1) / kMS_PER_SECOND : 0;
}

using host::SetActive;
void EnableArea(ui::TouchArea* area, bool enabled) {
  if (area) area->SetEnabled(enabled);
}
void SetText(ui::Label* label, const std::string& text) {
  if (label) label->SetText(text);
}
std::string BundleText(int code) { return Farlane::TextManager::Instance().GetBundleText(code); }
std::string WithNumber(int code, int number) {
  return boost::algorithm::replace_first_copy(BundleText(code), "{0}", std::to_string(number));
}

}  // namespace

const PlayerExploreData& UIExplore::Record() const {
  static const PlayerExploreData kNone;
  const UserData* user = DataManager::Instance().GetUserData();
  return user ? user->PLAYER_EXPLORE_DATA : kNone;
}

void UIExplore::Initialization() {
  SLayer::Initialization();
  m_ExploreDataList = DataManager::LoadTable<ExploreData>("GAMBLE_EXPLORE");
  if (const std::string fault = explore::CheckPlaceTable(m_ExploreDataList); !fault.empty())
    host::log::Error("explore: Scripts/GAMBLE_EXPLORE: {}", fault);
  m_Mode = explore::ModeOf(Record(), Now());
  if (m_Mode == kMODE::ExploreStart && Record().EXPLORE_PLACE == 0 && !m_ExploreDataList.empty()) StartRoutine(FirstPlace());
  ReportAchievements();
  if (m_SpriteAdChar) {
    m_SpriteAdChar->SetSpriteName(fmt::format("bt_ad_{}", std::uniform_int_distribution<int>(1, kAD_DECORATIONS)(m_Random)));
    m_SpriteAdChar->MakePixelPerfect();
  }
  UpdateUI();
}

host::Routine UIExplore::FirstPlace() {
  const int place = explore::DrawPlace(m_ExploreDataList, 0, m_Random);
  host::Answer<> stored;
  NetworkManager::Instance().ReqExplorePlace(place, stored.Callback());
  co_await stored;
  UpdateText(place);
}

void UIExplore::Notify(const Farlane::NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (!notify) return;
  switch (*notify) {
    case kNOTIFY::Shuffle:
      if (!m_IsCharging) StartRoutine(ChangePlaceForRubies());
      break;
    case kNOTIFY::UpdateUI: UpdateUI(); break;
    case kNOTIFY::DirectionTutorial: DirectionTutorial(); break;
  }
}

void UIExplore::DirectionTutorial() {
  m_IsTutorial = !m_IsTutorial;
  EnableArea(m_BoxColliderPopup, !m_IsTutorial);
  EnableArea(m_BoxColliderReplace, !m_IsTutorial);
  EnableArea(m_BoxColliderExplore, !m_IsTutorial);
  EnableArea(m_BoxColliderExit, !m_IsTutorial);
}

// --- What the screen shows ---

void UIExplore::UpdateUI() {
  SetText(m_LabelPlace, BundleText(Record().EXPLORE_PLACE));
  switch (m_Mode) {
    case kMODE::ExploreStart:
      SetActive(m_BtnReplace, true);
      SetActive(m_BtnExplore, true);
      SetActive(m_Timer, false);
      SetActive(m_BtnAd, true);
      SetActive(m_ButtonRubby, false);
      SetActive(m_BtnCheck, false);
      SetActive(m_SpriteComplete, false);
      SetText(m_LabelAdText, BundleText(kTEXT_AD_CHANGES_PLACE));
      SetText(m_LabelDesc, BundleText(kTEXT_DESC_START));
      break;
    case kMODE::ExplorePlaying:
      SetActive(m_BtnReplace, false);
      SetActive(m_BtnExplore, false);
      SetActive(m_Timer, true);
      SetActive(m_BtnAd, true);
      SetActive(m_ButtonRubby, true);
      SetActive(m_BtnCheck, false);
      SetActive(m_SpriteComplete, false);
      SetText(m_LabelAdText, BundleText(kTEXT_AD_CUTS_TIME));
      SetText(m_LabelDesc, BundleText(kTEXT_DESC_PLAYING));
      UpdateExploreTimer();
      break;
    case kMODE::ExploreClear:
      SetActive(m_BtnReplace, false);
      SetActive(m_BtnExplore, false);
      SetActive(m_Timer, false);
      SetActive(m_BtnAd, false);
      SetActive(m_ButtonRubby, false);
      SetActive(m_BtnCheck, true);
      SetActive(m_SpriteComplete, true);
      SetText(m_LabelDesc, BundleText(kTEXT_DESC_CLEAR));
      SetCookieFill(1);
      break;
  }
  ShowPlate();
  UpdateAdTimer();
}

void UIExplore::UpdateText(int place) {
  if (m_Animation) m_Animation->Play(kCHANGE_CLIP);
  ShowPlate();
  SetText(m_LabelPlace, BundleText(place));
}

void UIExplore::ShowPlate() {
  const int plate = explore::PlateOf(m_ExploreDataList, Record().EXPLORE_PLACE);
  for (std::size_t i = 0; i < m_ArrayPlate.size(); ++i) SetActive(m_ArrayPlate[i], static_cast<int>(i) == plate);
}

int UIExplore::FinishNowPrice() const {
  return explore::FinishNowPrice(Record().EXPLORE_REDT - Now(), Value(Constants::kIVALUE_EXPLORE_RUBY_REDUCE_TIME),
                                 Value(kIVALUE_EXPLORE_RUBY_PER_BLOCK));
}

void UIExplore::UpdateExploreTimer() {
  if (!Record().IS_EXPLORE) return;
  const std::int64_t remain = SecondsUntil(Record().EXPLORE_REDT);
  SetText(m_LabelRuby, std::to_string(FinishNowPrice()));
  SetCookieFill(explore::CookieFill(remain, Value(Constants::kIVALUE_EXPLORE_REMAIN_TIME)));
  if (remain > 0) {
    SetText(m_LableTimer, explore::ErrandCountdown(remain));
  } else if (m_Mode == kMODE::ExplorePlaying) {
    m_Mode = kMODE::ExploreClear;
    UpdateUI();
  }
}

void UIExplore::UpdateAdTimer() {
  const std::int64_t end = Record().EXPLORE_AD_REDT;
  if (end < Now())
    SetText(m_LabelAdTimer, BundleText(kTEXT_AD_AVAILABLE));
  else if (const std::int64_t left = SecondsUntil(end); left > 0)
    SetText(m_LabelAdTimer, explore::AdCountdown(left));
}

float UIExplore::CookieFill() const { return m_SpriteCookie ? m_SpriteCookie->m_FillAmount : 0.f; }

void UIExplore::SetCookieFill(float fill) {
  if (m_SpriteCookie) m_SpriteCookie->m_FillAmount = fill;
}

void UIExplore::OnUpdate(float dt) {
  SLayer::OnUpdate(dt);
  m_Gauge += dt;
  if (m_Gauge < 1.f) return;
  m_Gauge -= 1.f;
  if (m_IsCharging) return;
  UpdateAdTimer();
  UpdateExploreTimer();
}

void UIExplore::ReportAchievements() {
  for (const kACHIEVE achieve : explore::Achievements(Record().EXPLORE_COUNT))
    AchievementManager::Instance().ReportProgress(achieve);
}

// --- The touches ---

void UIExplore::OnClickReplace() {
  if (m_IsCharging) return;
  PlayEffect("CHOICE_b");
  Farlane::UIPopUp* popUp = Farlane::UIPopUp::Take("explore");
  if (!popUp) return;
  const int price = Value(Constants::kIVALUE_EXPLORE_RUBY_TEXT_CHANGE);
  popUp->MainStringText(WithNumber(kTEXT_ASK_CHANGE, price));
  popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, kLOOK_PLAIN);
  popUp->RightButtonStringSetting(std::to_string(price), kLOOK_RUBY, [this, popUp] {
    popUp->DontSound(true);
    StartRoutine(ChangePlaceForRubies());
  });
  popUp->Show();
}

host::Routine UIExplore::ChangePlaceForRubies() {
  const int place = explore::DrawPlace(m_ExploreDataList, Record().EXPLORE_PLACE, m_Random);
  host::Answer<> changed;
  // Too few rubies: the shortage pop-up shows and nothing is sent or answered.
  NetworkManager::Instance().ReqExplorePlace(place, kRUBY, -Value(Constants::kIVALUE_EXPLORE_RUBY_TEXT_CHANGE),
                                             changed.Callback());
  co_await changed;
  PlayEffect("PAPER");
  UpdateText(place);
  UpdateUI();
  SetActive(m_BtnCheck, false);
  gamble::LogEvent("USE_RUBY_EXPLORE");
}

void UIExplore::OnClickExploreStart() {
  // The tutorial's step waits for this touch: it moves the tutorial on, and no errand starts.
  if (m_IsTutorial) {
    if (const auto& finish = LobbyLinks::Instance().TutorialFinishEvent) finish();
    return;
  }
  if (m_IsCharging || m_Mode != kMODE::ExploreStart) return;
  StartRoutine(StartErrand());
}

host::Routine UIExplore::StartErrand() {
  host::Answer<> started;
  NetworkManager::Instance().ReqExploreStart(Value(Constants::kIVALUE_EXPLORE_REMAIN_TIME), started.Callback());
  co_await started;
  m_Mode = kMODE::ExplorePlaying;
  PlayEffect("CHOICE_b");
  gamble::LogEvent("USE_EXPLORE");
  UpdateExploreTimer();
  UpdateUI();
}

void UIExplore::OnClickAd() {
  if (m_IsCharging) return;
  if (Record().EXPLORE_AD_REDT >= Now()) {
    gamble::ShowBundleToast(gamble::kTEXT_AD_NOT_YET);
    return;
  }
  PlayEffect("CONFIRM_b");
  StartRoutine(WatchAd());
}

host::Routine UIExplore::WatchAd() {
  co_await gamble::OfferRewardedAd(m_AdOutcome, "explore");
  if (!m_AdOutcome.rewarded) co_return;
  if (m_AdOutcome.asked) gamble::LogEvent("RV_AD_REQUEST", 0.02f);
  NetworkManager& net = NetworkManager::Instance();
  const int adWait = Value(Constants::kIVALUE_EXPLORE_AD_REMAIN_TIME);
  const int adCut = Value(Constants::kIVALUE_EXPLORE_AD_REDUCE_TIME);
  host::Answer<> stored;
  switch (m_Mode) {
    case kMODE::ExplorePlaying:
      net.ReqExploreTime(-adCut, 0, adWait, stored.Callback());
      co_await stored;
      co_await Charge();
      UpdateUI();
      break;
    case kMODE::ExploreStart: {
      const int place = explore::DrawPlace(m_ExploreDataList, Record().EXPLORE_PLACE, m_Random);
      net.ReqExploreAdView(adWait, adCut, place, stored.Callback());
      co_await stored;
      PlayEffect("PAPER");
      UpdateText(place);
      UpdateUI();
      SetActive(m_BtnCheck, false);
      Farlane::GameManager::Instance().Pop<UIExplorePopup>();
      break;
    }
    case kMODE::ExploreClear: break;
  }
}

void UIExplore::OnClickRuby() {
  if (m_IsCharging || m_Mode != kMODE::ExplorePlaying) return;
  Farlane::UIPopUp* popUp = Farlane::UIPopUp::Take("explore");
  if (!popUp) return;
  const int price = FinishNowPrice();
  popUp->MainStringText(WithNumber(kTEXT_ASK_FINISH, price));
  popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, kLOOK_PLAIN);
  popUp->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, kLOOK_CONFIRM,
                                  [this, price] { StartRoutine(FinishNow(price)); });
  popUp->Show();
}

host::Routine UIExplore::FinishNow(int price) {
  host::Answer<> finished;
  // The cut is the errand's whole length taken as minutes, always more than what is left.
  NetworkManager::Instance().ReqExploreTime(-Value(Constants::kIVALUE_EXPLORE_REMAIN_TIME), price, 0, finished.Callback());
  co_await finished;
  EventManager::Instance().UseGoods("RUBY", "cookie");
  PlayEffect("CONFIRM_a");
  co_await Charge();
  m_Mode = kMODE::ExploreClear;
  UpdateUI();
}

void UIExplore::OnClickExploreSuccess() {
  if (m_IsCharging || m_Mode != kMODE::ExploreClear) return;
  StartRoutine(Collect());
}

host::Routine UIExplore::Collect() {
  const ExploreData* place = explore::FindPlace(m_ExploreDataList, Record().EXPLORE_PLACE);
  if (!place || place->REWARD.empty()) {
    host::log::Error("explore: place {} has no rewards in Scripts/GAMBLE_EXPLORE; nothing collected", Record().EXPLORE_PLACE);
    co_return;
  }
  const RewardData reward = place->REWARD[explore::DrawReward(place->REWARD, m_Random)];
  const int next = explore::DrawPlace(m_ExploreDataList, Record().EXPLORE_PLACE, m_Random);
  host::Answer<> collected;
  NetworkManager::Instance().ReqExploreSuccessConfirm(reward.ITEM_CODE, reward.QTY, next, collected.Callback());
  co_await collected;
  PlayEffect("CHOICE_b");
  ReportAchievements();
  Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
  if (!pools.HasKey<UIItemPopUp>()) pools.Create<UIItemPopUp>(UIItemPopUp::kPREFAB_PATH, 1);
  host::Answer<> closed;
  if (UIItemPopUp* popUp = pools.Pop<UIItemPopUp>()) {
    popUp->UpdateUI(reward.ITEM_CODE, reward.QTY, closed.Callback());
    popUp->Show();
  } else {
    host::log::Error("explore: no item pop-up to show the reward {}", reward.ITEM_CODE);
    closed.Callback()();
  }
  EventManager::Instance().ClickButton("cookie_get");
  co_await closed;
  m_Mode = kMODE::ExploreStart;
  UpdateText(next);
  UpdateUI();
  if (Farlane::GameManager::Instance().HasKey<UILobby>())
    Farlane::GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::CheckExploreSuccess);
}

void UIExplore::OnClickItemList() {
  if (m_IsCharging) return;
  PlayEffect("CHOICE_b");
  Farlane::GameManager::Instance().Push<UIExploreItemList>(UIExploreItemList::kPREFAB_PATH);
}

void UIExplore::OnEscapeEvent() {
  if (m_IsCharging) return;
  PlayEffect("CANCEL");
  Farlane::GameManager::Instance().Pop<UIExplore>();
}

host::Routine UIExplore::Charge() {
  m_IsCharging = true;
  const int errand = Value(Constants::kIVALUE_EXPLORE_REMAIN_TIME);
  const std::int64_t remain = (Record().EXPLORE_REDT - Now()) / kMS_PER_SECOND;
  const float from = CookieFill();
  const float to = std::min(1.f, explore::CookieFill(remain, errand));
  float t = 0;
  while (t < 1.f) {
    t += FrameTime();
    SetCookieFill(from + std::clamp(t, 0.f, 1.f) * (to - from));
    co_await host::NextFrame{};
  }
  m_IsCharging = false;
}

HOST_COMPONENT(UIExplore)
