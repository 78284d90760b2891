#include "screens/character/UICharacterPopup.h"

#include <algorithm>
#include <random>
#include <string>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/UIToast.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/Random.h"
#include "net/NetworkManager.h"
#include "platform/AchievementManager.h"
#include "screens/character/CharacterRules.h"
#include "screens/character/UICharacterComment.h"
#include "screens/character/UICharacterSlot.h"
#include "screens/character/UIGiftSlot.h"
#include "screens/common/UIFavorDirection.h"
#include "screens/hotel/UIHotel.h"
#include "screens/lobby/LobbyLinks.h"
#include "story/EpisodeManager.h"
#include "ui/Grid.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"

using Farlane::GameManager;
using Farlane::PoolManager;

namespace {

constexpr std::string_view kTUTORIAL_LAYER = "UITutorial";

void ReportGiftAchievements() {
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user || !AchievementManager::HasInstance()) return;
  for (kACHIEVE a : character::GiftAchievements(user->GIFT_COUNT)) AchievementManager::Instance().ReportProgress(a);
}

void RefreshHotelGauges() { GameManager::Instance().Notify<UIHotel>(UIHotel::kNOTIFY::UpdateFavor); }

void Toast(int textCode) {
  if (Farlane::UIToast* toast = PoolManager::Instance().Pop<Farlane::UIToast>()) toast->Show(textCode, 0, false);
}

}  // namespace

void UICharacterPopup::Initialization() {
  SLayer::Initialization();
  PoolManager& pools = PoolManager::Instance();
  if (!pools.HasKey<UICharacterComment>()) pools.Create<UICharacterComment>(UICharacterComment::kPREFAB_PATH, 1);
  if (!pools.HasKey<UIGiftSlot>()) pools.Create<UIGiftSlot>(UIGiftSlot::kPREFAB_PATH, 1);
  if (m_SpriteFixedBG) m_SpriteFixedBG->SetEnabled(!GameManager::Instance().FindByClassName(kTUTORIAL_LAYER));
  if (m_ObjectGfitButton) m_ObjectGfitButton->SetActive(false);
}

void UICharacterPopup::UpdateUI(const UICharacterSlot& slot) { UpdateUI(slot.GetCharCode()); }

void UICharacterPopup::UpdateUI(int charCode) {
  m_CharCode = charCode;
  if (m_TextureCharacter) m_TextureCharacter->SetTexture("Character/" + std::to_string(charCode) + "001");
  if (!m_CharComment)
    m_CharComment = PoolManager::Instance().Pop<UICharacterComment>(m_TransComment ? &m_TransComment->transform() : nullptr);
  if (m_CharComment) {
    static std::mt19937 engine{host::NextRandomSeed()};
    std::uniform_int_distribution<int> greeting(0, kGREETINGS - 1);
    m_CharComment->UpdateUI(character::GreetingText(charCode, greeting(engine)));
    m_CharComment->Show();
  }
  UpdateGiftList();
}

void UICharacterPopup::ReturnSlots() {
  std::vector<UIGiftSlot*> slots;
  slots.swap(m_SlotList);
  for (UIGiftSlot* slot : slots) slot->DisposeObject();
}

void UICharacterPopup::UpdateGiftList() {
  ReturnSlots();
  std::vector<ItemData> gifts = DataManager::Instance().GetItemByType(kITEM_TYPE::Gift);
  std::erase_if(gifts, [](const ItemData& item) { return item.QTY <= 0; });
  if (m_EmptyGift) m_EmptyGift->SetActive(gifts.empty());
  if (gifts.empty()) return;
  host::Transform* grid = m_GridOfGift ? &m_GridOfGift->transform() : nullptr;
  for (const ItemData& item : gifts) {
    UIGiftSlot* slot = PoolManager::Instance().Pop<UIGiftSlot>(grid);
    if (!slot) {
      host::log::Error("character pop-up: no gift slot for item {}", item.ITEM_CODE);
      break;
    }
    // An item of the gift kind with no row in the gift table cannot be given: it is left out.
    if (!slot->UpdateUI(item, m_CharCode)) {
      slot->DisposeObject();
      continue;
    }
    m_SlotList.push_back(slot);
  }
  if (m_ScrollView) m_ScrollView->ResetPosition();
  if (m_GridOfGift) m_GridOfGift->Reposition();
}

void UICharacterPopup::Notify(const Farlane::NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (!notify) return;
  switch (*notify) {
    case kNOTIFY::Refresh: UpdateGiftList(); break;
    case kNOTIFY::SelectGift:
      if (m_ObjectGfitButton) m_ObjectGfitButton->SetActive(true);
      break;
    case kNOTIFY::NotSelectGift:
      if (m_ObjectGfitButton) m_ObjectGfitButton->SetActive(false);
      break;
    case kNOTIFY::UpdateGiftComment:
      if (const int thanks = character::ThanksText(m_CharCode); thanks && m_CharComment) m_CharComment->UpdateUI(thanks);
      break;
  }
}

void UICharacterPopup::OnClickGift() {
  const auto selected = std::find_if(m_SlotList.begin(), m_SlotList.end(), [](const UIGiftSlot* s) { return s->IsSelect(); });
  if (selected != m_SlotList.end()) (*selected)->PlayGift();
}

void UICharacterPopup::PlayGift(UIGiftSlot& slot) {
  const GiftData gift = slot.Gift();
  const int c = m_CharCode;
  const FavorData* record = DataManager::Instance().GetFavorData(c);
  ReportGiftAchievements();
  if (record && std::find(record->GIFT_LIST.begin(), record->GIFT_LIST.end(), gift.ITEM_CODE) != record->GIFT_LIST.end())
    return Toast(UIGiftSlot::kTEXT_ALREADY_GIVEN);

  if (EpisodeManager::HasInstance()) {
    EpisodeManager& episodes = EpisodeManager::Instance();
    if (const std::optional<DirectionSEQData> episode =
            character::FindGiftEpisode(episodes.GetEpisodeDataByType(kEPISODE::GIFT), gift, c)) {
      // The gift is settled when its episode completes.
      episodes.SaveGiftData(gift.ITEM_CODE, c, gift.FAVOR);
      episodes.PlayEpisode(*episode);
      GameManager::Instance().Pop<UICharacterPopup>();
      RefreshHotelGauges();
      ReportGiftAchievements();
      return;
    }
  }
  StartRoutine(GiveGift(gift.ITEM_CODE, c, gift.FAVOR));
}

host::Routine UICharacterPopup::GiveGift(int itemCode, int charCode, int favor) {
  // Too few of the item sends nothing and never answers; a failed answer changes nothing.
  host::Answer<> given;
  NetworkManager::Instance().ReqCharacterGift(itemCode, charCode, given.Callback());
  co_await given;
  if (LobbyLinks::Instance().LogEvent) LobbyLinks::Instance().LogEvent("USE_ITEM_GIFT");
  host::Answer<> shown;
  if (UIFavorDirection* direction = PoolManager::Instance().Pop<UIFavorDirection>())
    direction->UpdateUI(charCode, favor, shown.Callback());
  else
    shown.Callback()();
  co_await shown;
  Notify(Farlane::NotifyValue::Of(kNOTIFY::UpdateGiftComment));
  Notify(Farlane::NotifyValue::Of(kNOTIFY::Refresh));
  RefreshHotelGauges();
  ReportGiftAchievements();
}

void UICharacterPopup::OnEscapeEvent() { GameManager::Instance().Pop<UICharacterPopup>(); }

void UICharacterPopup::DisposeObject() {
  ReturnSlots();
  if (m_CharComment) {
    m_CharComment->DisposeObject();
    m_CharComment = nullptr;
  }
  SLayer::DisposeObject();
}

HOST_COMPONENT(UICharacterPopup)
