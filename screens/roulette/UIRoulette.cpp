#include "screens/roulette/UIRoulette.h"

#include <fmt/format.h>
#include <cmath>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "net/NetworkManager.h"
#include "platform/AppLovinManager.h"
#include "platform/EventManager.h"
#include "screens/common/UIItemPopUp.h"
#include "screens/common/UIItemSlot.h"
#include "screens/common/UITopbar.h"
#include "screens/lobby/LobbyLinks.h"
#include "screens/lobby/UILobby.h"
#include "screens/roulette/RouletteRules.h"
#include "ui/Animation.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/TouchArea.h"

namespace {

using gamble::PlayEffect;

constexpr int kGOLD = static_cast<int>(kITEM::GOLD);
// Server texts: the ad button ("{0}" ads watched of "{1}"), and no ads left.
constexpr int kTEXT_AD_BUTTON = 21003;
constexpr int kTEXT_AD_NONE_LEFT = 21004;
constexpr int kAD_DECORATIONS = 8;
constexpr std::string_view kHIGHLIGHT_CLIP = "highlight";

float FrameTime() { return host::World::Main().time().deltaTime; }

int Value(int key) { return DataManager::Instance().GetValueData(key); }

std::int64_t Now() { return DataManager::Instance().GetCurrentUTCTime(); }

AdvertiseData AdRecord() {
  const UserData* user = DataManager::Instance().GetUserData();
  return user ? user->PLAYER_ROULETTE_DATA : AdvertiseData{};
}

using host::SetActive;

void EnableArea(ui::TouchArea* area, bool enabled) {
  if (area) area->SetEnabled(enabled);
}

std::string Filled(std::string text, int first, int second) {
  const auto put = [&text](std::string_view mark, int value) {
    if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), std::to_string(value));
  };
  put("{0}", first);
  put("{1}", second);
  return text;
}

}  // namespace

void UIRoulette::Initialization() {
  SLayer::Initialization();
  if (m_SpriteAdChar) {
    m_SpriteAdChar->SetSpriteName(fmt::format("bt_ad_{}", std::uniform_int_distribution<int>(1, kAD_DECORATIONS)(m_Random)));
    m_SpriteAdChar->MakePixelPerfect();
  }
  m_RouletteCompensationData = DataManager::LoadTable<RewardData>("GAMBLE_ROULETTE");
  m_TableFault = roulette::CheckPrizeTable(m_RouletteCompensationData);
  if (!m_TableFault.empty()) {
    host::log::Error("roulette: Scripts/GAMBLE_ROULETTE: {}; the wheel does not spin", m_TableFault);
    m_RouletteCompensationData.clear();
  }
  FillSlots();
  if (Farlane::GameManager::Instance().HasKey<UILobby>())
    Farlane::GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::DropDownClose);
  ReadAdRecord();
  if (m_LabelChipButton) m_LabelChipButton->SetText(std::to_string(Value(Constants::kIVALUE_ROULETTE_CONSUM_COUNT)));
  SetActive(m_ButtonChip, m_TableFault.empty());
  RouletteAdsTimeReset();
}

void UIRoulette::FillSlots() {
  for (std::size_t i = 0; i < roulette::kSLOT_COUNT; ++i) {
    const RewardData* entry = i < m_RouletteCompensationData.size() ? &m_RouletteCompensationData[i] : nullptr;
    if (i < m_SpriteItem.size() && m_SpriteItem[i]) {
      ui::Sprite& sprite = *m_SpriteItem[i];
      sprite.sceneObject().SetActive(entry != nullptr);
      if (entry) {
        const ItemIcon icon = ItemIcon::For(entry->ITEM_CODE);
        sprite.SetAtlas(icon.atlas);
        sprite.SetSpriteName(icon.sprite);
        FitIcon(sprite, m_MaxSize);
      }
    }
    if (i < m_LabelItemCount.size() && m_LabelItemCount[i])
      m_LabelItemCount[i]->SetText(entry ? std::to_string(entry->QTY) : std::string());
  }
}

void UIRoulette::Notify(const Farlane::NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (notify == kNOTIFY::DirectionTutorial) DirectionTutorial();
}

void UIRoulette::DirectionTutorial() {
  m_IsTutorial = !m_IsTutorial;
  EnableArea(m_ColliderFixed, !m_IsTutorial);
  EnableArea(m_ColliderExit, !m_IsTutorial);
  EnableArea(m_ColliderGoldButton, !m_IsTutorial);
  EnableArea(m_ColliderADButton, !m_IsTutorial);
}

// --- The spin ---

void UIRoulette::OnClickGold() {
  // The tutorial's step waits for this touch: it moves the tutorial on, and the wheel stays.
  if (m_IsTutorial) {
    if (const auto& finish = LobbyLinks::Instance().TutorialFinishEvent) finish();
    return;
  }
  if (m_IsRoulletPlaying) return;
  if (!m_TableFault.empty()) {
    host::log::Error("roulette: no spin, the prize table is refused ({})", m_TableFault);
    return;
  }
  if (const std::optional<std::size_t> drawn = roulette::DrawPrize(m_RouletteCompensationData, m_Random)) {
    m_CompensationIndex = drawn;
    m_CompensationData = m_RouletteCompensationData[*drawn];
  }
  // A roll past every weight keeps the previous prize; before the first there is none to keep.
  if (!m_CompensationIndex || !m_CompensationData) {
    host::log::Error("roulette: the prize table gives no prize (its weights add up to {})",
                     roulette::TotalWeight(m_RouletteCompensationData));
    return;
  }
  StartRoutine(Spin(*m_CompensationIndex, *m_CompensationData));
}

host::Routine UIRoulette::Spin(std::size_t slot, RewardData prize) {
  host::Answer<> bought;
  // A shortage shows its pop-up and a failure the update-failure pop-up: neither answers, and
  // the wheel stays where it is with nothing spent.
  NetworkManager::Instance().ReqRouletteRewardupdate(kGOLD, -Value(Constants::kIVALUE_ROULETTE_CONSUM_COUNT), prize.ITEM_CODE,
                                                     prize.QTY, bought.Callback());
  co_await bought;
  if (m_IsRoulletPlaying) co_return;
  EventManager::Instance().UseGoods("GOLD", "null");
  PlayEffect("CHOISE_b");
  gamble::LogEvent("USE_ROULETTE");
  SetPlaying(true);
  m_PlayerAdEndTime = AdRecord().ADVERTISE_LAST_ENDTIME;
  SetButtonsShown(false);
  co_await TurnWheel(slot);
  co_await host::Seconds{1.f};
  PlayerCompensation();
}

host::Routine UIRoulette::TurnWheel(std::size_t slot) {
  PlayEffect("ROULETTE");
  float speed = roulette::kFREE_SPIN_SPEED;
  float elapsed = FrameTime();
  while (true) {
    const float dt = FrameTime();
    SetWheelAngle(WheelAngle() + speed * dt);
    if (elapsed > roulette::kFREE_SPIN_SECONDS) break;
    speed *= m_Acceleration;
    elapsed += dt;
    co_await host::NextFrame{};
  }
  const float target = roulette::DrawStopTarget(slot, m_RouletteCompensationData.size(), m_Random);
  float current = std::fmod(WheelAngle(), 360.f);
  if (current < 0) current += 360.f;
  while (true) {
    current = roulette::StopStep(current, target);
    if (roulette::StopArrived(current, target)) {
      SetWheelAngle(target - roulette::kREST_SHORT);
      if (slot < m_Animation.size() && m_Animation[slot]) m_Animation[slot]->Play(kHIGHLIGHT_CLIP);
      co_return;
    }
    SetWheelAngle(current);
    co_await host::NextFrame{};
  }
}

float UIRoulette::WheelAngle() const {
  return m_SpriteRoulette ? m_SpriteRoulette->sceneObject().transform().localRotation().z : 0.f;
}

void UIRoulette::SetWheelAngle(float degrees) {
  if (m_SpriteRoulette) m_SpriteRoulette->sceneObject().transform().SetLocalRotation({0, 0, degrees});
}

void UIRoulette::PlayerCompensation() {
  if (m_CompensationData) {
    const int itemCode = m_CompensationData->ITEM_CODE;
    if (roulette::IsCurrencyPrize(itemCode)) {
      if (UITopbar* topbar = Farlane::GameManager::Instance().GetObject<UITopbar>())
        topbar->RouletteUpdate(itemCode);
      else
        host::log::Error("roulette: no top bar to tell the prize {} x{}", itemCode, m_CompensationData->QTY);
    } else {
      Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
      if (!pools.HasKey<UIItemPopUp>()) pools.Create<UIItemPopUp>(UIItemPopUp::kPREFAB_PATH, 1);
      if (UIItemPopUp* popUp = pools.Pop<UIItemPopUp>()) {
        popUp->UpdateUI(itemCode, m_CompensationData->QTY, {});
        popUp->Show();
      } else {
        host::log::Error("roulette: no item pop-up to show the prize {}", itemCode);
      }
    }
  }
  SetButtonsShown(true);
  SetPlaying(false);
}

void UIRoulette::SetPlaying(bool playing) {
  m_IsRoulletPlaying = playing;
  UITopbar::SetRouletteSpinning(playing);
}

void UIRoulette::SetButtonsShown(bool shown) {
  SetActive(m_ButtonChip, shown && m_TableFault.empty());
  SetActive(m_ButtonAdvertise, shown);
}

// --- The ad ---

void UIRoulette::ReadAdRecord() {
  const AdvertiseData record = AdRecord();
  m_PlayerAdCount = record.ADVERTISE_COUNT;
  m_PlayerAdEndTime = record.ADVERTISE_LAST_ENDTIME;
}

void UIRoulette::RouletteAdsTimeReset() {
  ReadAdRecord();
  if (m_LabelAdvertiseButton)
    m_LabelAdvertiseButton->SetText(Filled(Farlane::TextManager::Instance().GetBundleText(kTEXT_AD_BUTTON), m_PlayerAdCount,
                                           Value(Constants::kIVALUE_ROULETTE_ADVERTISE_MAX_COUNT)));
  if (m_AdCountdown) {
    StopRoutine(m_AdCountdown);
    m_AdCountdown = 0;
  }
  const bool available = m_PlayerAdEndTime < Now();
  SetActive(m_ObjectAds, available);
  SetActive(m_ObjectAdsTime, !available);
  if (!available) m_AdCountdown = StartRoutine(AdCountdown());
}

host::Routine UIRoulette::AdCountdown() {
  // The same bound as the refresh's: at the very millisecond of the end the ad is not yet
  // available, and ending here would start this routine again at once.
  while (Now() <= m_PlayerAdEndTime) {
    if (m_LabelAdvertiseTime) m_LabelAdvertiseTime->SetText(roulette::AdCountdown(m_PlayerAdEndTime - Now()));
    co_await host::Seconds{1.f};
  }
  m_AdCountdown = 0;
  RouletteAdsTimeReset();
}

void UIRoulette::OnClickAdvertise() {
  if (m_PlayerAdCount >= Value(Constants::kIVALUE_ROULETTE_ADVERTISE_MAX_COUNT)) {
    gamble::ShowBundleToast(kTEXT_AD_NONE_LEFT);
    return;
  }
  if (m_PlayerAdEndTime >= Now() || m_IsRoulletPlaying) {
    gamble::ShowBundleToast(gamble::kTEXT_AD_NOT_YET);
    return;
  }
  StartRoutine(WatchAd());
}

host::Routine UIRoulette::WatchAd() {
  const bool waived = AppLovinManager::Instance().AdsIgnore();
  if (!waived) PlayEffect("CONFIRM_b");
  co_await gamble::OfferRewardedAd(m_AdOutcome, "roulette");
  if (!m_AdOutcome.rewarded) co_return;
  const std::int64_t end = Now() + std::int64_t{Value(Constants::kIVALUE_ROULETTE_ADVERTISE_WAIT_TIME)} * 60 * 1000;
  host::Answer<> stored;
  NetworkManager::Instance().ReqRouletteAdsUpdate(m_PlayerAdCount + 1, end, stored.Callback());
  if (m_AdOutcome.asked) gamble::LogEvent("RV_AD_REQUEST", 0.02f);
  co_await stored;
  if (waived) PlayEffect("CONFIRM_b");
  RouletteAdsTimeReset();
}

// --- Leaving ---

void UIRoulette::OnClickExit() {
  if (m_IsRoulletPlaying) return;
  PlayEffect("CANCEL");
  Farlane::GameManager::Instance().Pop<UIRoulette>();
}

void UIRoulette::DisposeObject() {
  if (m_IsRoulletPlaying) SetPlaying(false);
  SLayer::DisposeObject();
}

void UIRoulette::OnDestroy() {
  if (m_IsRoulletPlaying) SetPlaying(false);
  SLayer::OnDestroy();
}

HOST_COMPONENT(UIRoulette)
