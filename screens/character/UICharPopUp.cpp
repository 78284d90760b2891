#include "screens/character/UICharPopUp.h"

#include <random>
#include <string>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "framework/UtilManager.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/Random.h"
#include "net/NetworkManager.h"
#include "platform/EventManager.h"
#include "screens/character/CharacterRules.h"
#include "screens/closet/UICloset.h"
#include "screens/hotel/UIHotel.h"
#include "screens/lobby/UILobby.h"
#include "story/EpisodeManager.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "vn/script/Conditions.h"

using Farlane::GameManager;

namespace {

constexpr std::string_view kDOWN_SPRITE_GRAY = "bt_gray";
constexpr std::string_view kDOWN_SPRITE_GOLD = "bt_gold";

int RandomCharacter() {
  static std::mt19937 engine{host::NextRandomSeed()};
  std::uniform_int_distribution<std::size_t> pick(0, character::kCHARACTERS.size() - 1);
  return character::kCHARACTERS[pick(engine)];
}

const std::string& Text(int code) { return Farlane::TextManager::Instance().GetBundleText(code); }

void PlayEpisode(const DirectionSEQData& episode) {
  if (EpisodeManager::HasInstance()) EpisodeManager::Instance().PlayEpisode(episode);
}

// The critical episode goes on without the outfit it asks for; with the outfit bought the
// player confirms first. The story goes on once the server has recorded the episode.
host::Routine ContinueCritical(DirectionSEQData episode, bool purchased) {
  if (purchased) {
    Farlane::UIPopUp* popUp = Farlane::UIPopUp::Take("critical offer");
    if (!popUp) co_return;
    host::Answer<bool> chosen;
    popUp->MainBundleText(UICharPopUp::kTEXT_CONTINUE_QUESTION);
    popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, 0, [cb = chosen.Callback()] { cb(false); });
    popUp->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, 1, [cb = chosen.Callback()] { cb(true); });
    popUp->Show();
    if (!co_await chosen) co_return;
  }
  host::Answer<> continued;
  NetworkManager::Instance().ReqContinueEpisodeUpdate(episode.INDEX, continued.Callback());
  co_await continued;
  PlayEpisode(episode);
}

// The special episode starts: bought before, the server only records it as the one being
// played; else the tickets are spent first (a shortage shows its pop-up and sends nothing).
// Either way special mode ends as the episode begins.
host::Routine StartSpecialEpisode(DirectionSEQData episode, bool bought) {
  host::Answer<> recorded;
  if (bought)
    NetworkManager::Instance().ReqContinueEpisodeUpdate(episode.INDEX, recorded.Callback());
  else
    NetworkManager::Instance().ReqSpecialEpisodeUpdate(episode.INDEX, episode.PAY.NEED_ITEM, -episode.PAY.NEED_QTY,
                                                       recorded.Callback());
  co_await recorded;
  if (!bought && EventManager::HasInstance()) EventManager::Instance().UseGoods("TICKET", "null");
  if (UIHotel* hotel = GameManager::Instance().GetObject<UIHotel>()) hotel->SetSpecialMode(false);
  PlayEpisode(episode);
}

host::Routine AskForReview() {
  host::Answer<> recorded;
  NetworkManager::Instance().ReqReviewUpdate(recorded.Callback());
  co_await recorded;
  const ServerData* server = DataManager::Instance().GetServerData();
  const std::string url = server ? server->PLATFORM_DATA.URL : std::string();
  if (!character::IsWebAddress(url)) {
    host::log::Warn("review: the store address from the server is not a web address; not opened");
    co_return;
  }
  Farlane::UtilManager::Instance().OpenURL(url);
}

void Run(host::Routine routine) { NetworkManager::Instance().StartRoutine(std::move(routine)); }

}  // namespace

void UICharPopUp::SetPicture(int charCode) {
  if (!m_TextureChar) return;
  m_TextureChar->SetTexture("Character/" + std::to_string(charCode) + "001");
}

void UICharPopUp::SetNotice(int textCode) {
  if (!m_LabelNotice) return;
  m_LabelNotice->sceneObject().SetActive(true);
  m_LabelNotice->SetText(Text(textCode));
}

void UICharPopUp::CriticalSetting(bool IsPurchaseClothes, const If& ifData, const DirectionSEQData& episodeData) {
  m_DirectionData = episodeData;
  const int code = RandomCharacter();
  SetPicture(code);
  SetNotice(kTEXT_CRITICAL_NOTICE);
  if (m_ObjectPay) m_ObjectPay->SetActive(false);
  std::string line = Text(character::CriticalText(code, IsPurchaseClothes));
  if (const auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, Text(ifData.NEED_INDEX));
  if (m_LabelCharacterText) m_LabelCharacterText->SetText(line);
  if (m_LabelUpButton) m_LabelUpButton->SetText(Text(IsPurchaseClothes ? kTEXT_TO_CLOSET_BOUGHT : kTEXT_TO_CLOSET));
  if (m_LabelDownButton) m_LabelDownButton->SetText(Text(kTEXT_CONTINUE));
  // The closet opens on the outfit the episode needs and shows it until it is worn.
  UpButtonSetting([code, outfit = ifData.NEED_INDEX] { UICloset::OpenForOutfit(code, outfit); });
  DownButtonSetting([episode = episodeData, IsPurchaseClothes] { Run(ContinueCritical(episode, IsPurchaseClothes)); });
}

void UICharPopUp::ReviewSetting() {
  const int code = RandomCharacter();
  SetPicture(code);
  if (m_ObjectPay) m_ObjectPay->SetActive(false);
  if (m_LabelCharacterText) m_LabelCharacterText->SetText(Text(character::ReviewText(code)));
  if (m_LabelUpButton) m_LabelUpButton->SetText(Text(kTEXT_REVIEW));
  if (m_LabelDownButton) m_LabelDownButton->SetText(Text(kTEXT_LATER));
  UpButtonSetting([] { Run(AskForReview()); });
  DownButtonSetting({});
}

bool UICharPopUp::SpecialSetting(int charCode) {
  if (!EpisodeManager::HasInstance()) return false;
  Farlane::ConditionFacts facts;
  facts.favorOf = [](int code) {
    const FavorData* favor = DataManager::Instance().GetFavorData(code);
    return favor ? favor->MIN : 0;
  };
  facts.ownsClothes = [](int itemCode) { return DataManager::Instance().GetItemCount(itemCode) > 0; };
  const std::optional<DirectionSEQData> open =
      character::FindSpecialEpisode(EpisodeManager::Instance().GetEpisodeDataByCurrent(), charCode, facts);
  if (!open) {
    host::log::Warn("special mode: no special episode of character {} is open to the player", charCode);
    return false;
  }
  m_DirectionData = *open;
  SetPicture(charCode);
  if (m_LabelCharacterText) m_LabelCharacterText->SetText(Text(character::SpecialText(charCode)));
  if (m_LabelUpButton) m_LabelUpButton->SetText(Text(Constants::kBUNDLE_TEXT_CONFIRM));
  if (m_LabelDownButton) m_LabelDownButton->SetText(Text(Constants::kBUNDLE_TEXT_CANCEL));
  PaySetting();
  UpButtonSetting([episode = m_DirectionData, bought = m_IsPurchase] { Run(StartSpecialEpisode(episode, bought)); });
  DownButtonSetting({});
  return true;
}

void UICharPopUp::PaySetting() {
  m_IsPurchase = DataManager::Instance().IsPurchaseEpisode(m_DirectionData.INDEX);
  if (m_ObjectPay) m_ObjectPay->SetActive(!m_IsPurchase);
  if (m_IsPurchase) return;
  if (m_SpritePay) {
    m_SpritePay->SetAtlas("Atlas/Item");
    m_SpritePay->SetSpriteName(std::to_string(m_DirectionData.PAY.NEED_ITEM));
  }
  if (m_LabelPay) m_LabelPay->SetText(std::to_string(m_DirectionData.PAY.NEED_QTY));
}

void UICharPopUp::FavorSetting(int charCode) {
  SetPicture(charCode);
  SetNotice(kTEXT_FAVOR_NOTICE);
  if (m_ObjectPay) m_ObjectPay->SetActive(false);
  if (m_LabelCharacterText) m_LabelCharacterText->SetText(Text(character::FavorHintText(charCode)));
  if (m_ObjectUpButton) m_ObjectUpButton->SetActive(false);
  if (m_SpriteDownButton) m_SpriteDownButton->SetSpriteName(std::string(kDOWN_SPRITE_GOLD));
  if (m_LabelDownButton) m_LabelDownButton->SetText(Text(kTEXT_TO_HOTEL));
  UpButtonSetting({});
  DownButtonSetting([] { GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::DirectionHotel); });
}

void UICharPopUp::Show() {
  Initialization();
  PooledPopUp::Show();
}

void UICharPopUp::OnClickUp() {
  Farlane::SoundManager::Instance().PlayEffect("Sound", "CHOICE_a", 1.f);
  Callback action = std::move(m_UpCallback);
  Close();
  if (action) action();
}

void UICharPopUp::OnClickDown() {
  Farlane::SoundManager::Instance().PlayEffect("Sound", "CHOICE_a", 1.f);
  Callback action = std::move(m_DownCallback);
  Close();
  if (action) action();
}

void UICharPopUp::Close() { DisposeObject(); }

void UICharPopUp::DisposeObject() {
  if (m_Closing) return;
  m_Closing = true;
  // Ready for the next setting: both buttons, no notice, the gray lower button.
  if (m_ObjectUpButton) m_ObjectUpButton->SetActive(true);
  if (m_ObjectDownButton) m_ObjectDownButton->SetActive(true);
  if (m_LabelNotice) m_LabelNotice->sceneObject().SetActive(false);
  if (m_SpriteDownButton) m_SpriteDownButton->SetSpriteName(std::string(kDOWN_SPRITE_GRAY));
  m_UpCallback = nullptr;
  m_DownCallback = nullptr;
  m_IsPurchase = false;
  PooledPopUp::DisposeObject();
  m_Closing = false;
}

HOST_COMPONENT(UICharPopUp)
