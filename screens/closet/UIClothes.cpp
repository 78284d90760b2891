#include "screens/closet/UIClothes.h"

#include <boost/algorithm/string/replace.hpp>
#include <string>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "framework/UIToast.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "net/NetworkManager.h"
#include "platform/AchievementManager.h"
#include "platform/EventManager.h"
#include "platform/FacebookManager.h"
#include "platform/FirebaseManager.h"
#include "screens/closet/ClosetRules.h"
#include "screens/closet/UICloset.h"
#include "screens/lobby/UILobby.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace {

using Farlane::GameManager;
using Farlane::TextManager;

constexpr int kTEXT_PURCHASE_QUESTION = 17100;  // server: "Buy {0}?"
constexpr int kTEXT_BUY = 10017;                // server
constexpr int kTEXT_BOUGHT = 12201;             // server: "You bought {0}."
constexpr int kTEXT_FAVOR_BONUS = 74403;        // local: "Favor +{0}"
constexpr std::string_view kSHOP_ATLAS = "Atlas/Shop";
constexpr std::string_view kBUTTON_OWNED = "bt_gold_s";
constexpr std::string_view kBUTTON_FOR_SALE = "bt_closet_s";
constexpr host::Color kFOR_SALE_TINT{117 / 255.f, 119 / 255.f, 128 / 255.f, 1};
// Purchases are recorded as spent rubies at the dress shop, whatever the price is paid in.
constexpr std::string_view kGOODS_NAME = "RUBY";
constexpr std::string_view kGOODS_PLACE = "dress";

using host::SetActive;

void PlayEffect(std::string_view effect) { Farlane::SoundManager::Instance().PlayEffect("Sound", effect, 1.f); }

std::string WithValue(std::string text, const std::string& value) {
  boost::algorithm::replace_first(text, "{0}", value);
  return text;
}

void ShowToast(const std::string& text) {
  Farlane::UIToast* toast = Farlane::PoolManager::Instance().Pop<Farlane::UIToast>();
  if (!toast) {
    host::log::Error("closet: no toast to say \"{}\"", text);
    return;
  }
  toast->Show(text, 0);
}

UICloset* Closet() { return GameManager::Instance().GetObject<UICloset>(); }

void ReportOutfitAchievements(const std::vector<ClothesData>& wardrobe) {
  const closet::OutfitAchievements reached =
      closet::OutfitAchievementsOf(DataManager::Instance().GetItemByType(kITEM_TYPE::Clothes), wardrobe);
  AchievementManager& achievements = AchievementManager::Instance();
  if (reached.firstPurchase) achievements.ReportProgress(kACHIEVE::FirstPuchaseClothes);
  if (reached.fashionLeader) achievements.ReportProgress(kACHIEVE::FashionLeader);
}

// Every character's favor moved: the hotel's gauges and the lobby's favor bars follow. The
// hotel hears it by name, so the closet needs no more of the hotel than its layer.
void AnnounceFavorChange() {
  GameManager& game = GameManager::Instance();
  if (Farlane::SLayer* hotel = game.FindByClassName("UIHotel")) hotel->Notify({"UpdateFavor", 0});
  if (UILobby* lobby = game.GetObject<UILobby>()) lobby->UpdatePortraits();
}

}  // namespace

void UIClothes::UpdateUI(const ClothesData& data) {
  m_ClothesData = data;
  Reset();
}

void UIClothes::Reset() {
  const DataManager& data = DataManager::Instance();
  const TextManager& texts = TextManager::Instance();
  const int index = m_ClothesData.INDEX;
  if (m_SpriteItem) {
    if (m_SpriteItem->m_Atlas.empty()) m_SpriteItem->SetAtlas(std::string(kSHOP_ATLAS));
    m_SpriteItem->SetSpriteName("item_" + std::to_string(index));
    m_SpriteItem->SetColor({1, 1, 1, 1});
  }
  if (m_LabelName) m_LabelName->SetText(texts.GetBundleText(index));
  if (m_LabelFavor) {
    m_LabelFavor->sceneObject().SetActive(m_ClothesData.REWARD.QTY != 0);
    m_LabelFavor->SetText(WithValue(texts.GetLocalText(kTEXT_FAVOR_BONUS), std::to_string(m_ClothesData.REWARD.QTY)));
  }
  SetActive(m_ObjectRuby, data.GetItemCount(index) > 1);
  if (m_LabelRuby) m_LabelRuby->SetText("+" + std::to_string(m_ClothesData.NEED_QTY));
  UICloset* closet = Closet();
  SetActive(m_ObjectNeed, closet && closet->NeededClothes() == index);

  const UserData* user = data.GetUserData();
  const int worn = user ? user->PLAYER_CLOTHES : UserData::kDEFAULT_CLOTHES;
  const closet::kCLOTHES_STATE state = closet::ClothesStateOf(m_ClothesData, worn, data.GetItemIsTake(index));
  SetActive(m_ObjectLock, state == closet::kCLOTHES_STATE::ForSale);
  SetActive(m_ObjectItemPrice, state == closet::kCLOTHES_STATE::ForSale);
  SetActive(m_ObjectItemRetention, state == closet::kCLOTHES_STATE::Owned);
  SetActive(m_ObjectItemWear, state == closet::kCLOTHES_STATE::Worn);
  if (m_SpriteButtonBG)
    m_SpriteButtonBG->SetSpriteName(std::string(state == closet::kCLOTHES_STATE::ForSale ? kBUTTON_FOR_SALE : kBUTTON_OWNED));
  switch (state) {
    case closet::kCLOTHES_STATE::Worn:
      if (m_IsReset && closet) closet->SetPlusClothesFavor(m_ClothesData.REWARD.QTY);
      if (UILobby* lobby = GameManager::Instance().GetObject<UILobby>(); lobby && lobby->m_TextureCharClothes)
        lobby->m_TextureCharClothes->SetTexture("Textures/Lobby/" + std::to_string(index));
      break;
    case closet::kCLOTHES_STATE::Owned: break;
    case closet::kCLOTHES_STATE::ForSale:
      if (m_LabelPrice) m_LabelPrice->SetText(std::to_string(m_ClothesData.NEED_QTY));
      if (m_SpritePrice) m_SpritePrice->SetSpriteName(std::to_string(m_ClothesData.NEED_ITEM));
      if (m_SpriteItem) m_SpriteItem->SetColor(kFOR_SALE_TINT);
      break;
  }
}

void UIClothes::OnClickClothesButton() {
  const UILobby* lobby = GameManager::Instance().GetObject<UILobby>();
  if (!lobby || lobby->Mode() != UILobby::kMODE::Closet) return;
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  if (!user) return;
  switch (closet::ClothesStateOf(m_ClothesData, user->PLAYER_CLOTHES, data.GetItemIsTake(m_ClothesData.INDEX))) {
    case closet::kCLOTHES_STATE::Worn: break;
    case closet::kCLOTHES_STATE::Owned: StartRoutine(Wear()); break;
    case closet::kCLOTHES_STATE::ForSale: StartRoutine(Purchase()); break;
  }
}

void UIClothes::OnClickOverlapRuby() {
  if (DataManager::Instance().GetItemCount(m_ClothesData.INDEX) <= 1) return;
  StartRoutine(TradeBack());
}

// A failed request shows the update-failure pop-up and never answers: the routine then waits
// with the button as it was, and the next touch starts afresh.
host::Routine UIClothes::Wear() {
  UICloset* closet = Closet();
  if (!closet) co_return;
  const ClothesData row = m_ClothesData;
  const int previous = closet->PlusClothesFavor();
  host::Answer<> worn;
  NetworkManager::Instance().ReqPlayerClothesChange(row.INDEX, previous, row.REWARD, worn.Callback());
  ReportOutfitAchievements(closet->ClothesDataList());
  co_await worn;

  PlayEffect("CLOSET");
  if (const std::optional<closet::FavorMessage> message = closet::FavorChangeMessage(previous, row.REWARD.QTY))
    ShowToast(WithValue(TextManager::Instance().GetBundleText(message->text), std::to_string(message->amount)));
  if ((closet = Closet()) == nullptr) co_return;
  closet->SetPlusClothesFavor(row.REWARD.QTY);
  AnnounceFavorChange();
  closet->ResetCloset();
}

host::Routine UIClothes::Purchase() {
  const ClothesData row = m_ClothesData;
  const TextManager& texts = TextManager::Instance();
  const std::string name = texts.GetBundleText(row.INDEX);
  PlayEffect("CONFIRM_a");
  Farlane::UIPopUp* popUp = Farlane::UIPopUp::Take("closet");
  if (!popUp) co_return;
  host::Answer<bool> choice;
  const auto answer = choice.Callback();
  popUp->MainStringText(WithValue(texts.GetBundleText(kTEXT_PURCHASE_QUESTION), name));
  popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, 0, [answer] { answer(false); });
  popUp->RightButtonBundleSetting(kTEXT_BUY, 1, [answer] { answer(true); });
  popUp->DisposeEventSetting([answer] { answer(false); });
  popUp->Show();
  if (!co_await choice) co_return;

  // Short of the price, the request shows the shortage pop-up and sends nothing.
  const bool affordable = DataManager::Instance().GetItemCount(row.NEED_ITEM) >= row.NEED_QTY;
  host::Answer<> bought;
  NetworkManager::Instance().ReqItemUpdate(kLOG_ITEM_USED::CLOTHES_PURCHASE, {{row.INDEX, 1}, {row.NEED_ITEM, -row.NEED_QTY}},
                                           bought.Callback());
  if (!affordable) co_return;
  co_await bought;

  // Buying does not put the outfit on, so no favor changes and no favor message is shown.
  PlayEffect("CONFIRM_a");
  EventManager::Instance().UseGoods(kGOODS_NAME, kGOODS_PLACE);
  UICloset* closet = Closet();
  if (closet) ReportOutfitAchievements(closet->ClothesDataList());
  ShowToast(WithValue(texts.GetBundleText(kTEXT_BOUGHT), name));
  AnnounceFavorChange();
  if (closet) closet->ResetCloset();
  const std::string event = "USE_RUBY_COSTUME_" + std::to_string(row.INDEX);
  FirebaseManager::Instance().LogEvent(event);
  FacebookManager::Instance().LogAppEvent(event, 0.f);
}

host::Routine UIClothes::TradeBack() {
  const ClothesData row = m_ClothesData;
  host::Answer<> traded;
  NetworkManager::Instance().ReqItemUpdate(kLOG_ITEM_USED::CLOTHES_OVERLAP, {{row.NEED_ITEM, row.NEED_QTY}, {row.INDEX, -1}},
                                           traded.Callback());
  co_await traded;
  if (UICloset* closet = Closet()) closet->ResetCloset();
}

void UIClothes::DisposeObject() {
  m_IsReset = true;
  if (Farlane::PoolManager::HasInstance()) Farlane::PoolManager::Instance().Push<UIClothes>(this);
}

HOST_COMPONENT(UIClothes)
