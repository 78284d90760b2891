#include "screens/mail/UIMailPopup.h"

#include "data/DataManager.h"
#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UtilManager.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "net/NetworkManager.h"
#include "screens/common/UIItemPopUp.h"
#include "screens/common/UIItemSlot.h"
#include "screens/common/UISelectItemPopUp.h"
#include "screens/mail/UIMail.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace {

constexpr int kSEVERAL_TITLE = 12007;
constexpr int kSEVERAL_TEXT = 12008;
constexpr int kREMOVE_CAPTION = 12304;
constexpr int kOBTAIN_CAPTION = 12305;
constexpr int kEXPIRE_TEXT = 340;

using Farlane::GameManager;

void PlayEffect(std::string_view effect) { Farlane::SoundManager::Instance().PlayEffect("Sound", effect, 1.f); }

using host::SetActive;

const Farlane::TextManager& Texts() { return Farlane::TextManager::Instance(); }

}  // namespace

UIMailPopup* UIMailPopup::Open() {
  GameManager& game = GameManager::Instance();
  game.Push<UIMailPopup>(kPREFAB_PATH);
  UIMailPopup* popUp = game.GetObject<UIMailPopup>();
  if (!popUp) host::log::Error("mail: the layer '{}' cannot be made", kPREFAB_PATH);
  return popUp;
}

void UIMailPopup::Initialization() {
  SLayer::Initialization();
  if (m_LabelOptain) m_LabelOptain->SetText(Texts().GetBundleText(kOBTAIN_CAPTION));
  if (m_LabelRemove) m_LabelRemove->SetText(Texts().GetBundleText(kREMOVE_CAPTION));
  Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
  if (!pools.HasKey<UIItemSlot>()) pools.Create<UIItemSlot>(UIItemSlot::kPREFAB_PATH, 1);
}

void UIMailPopup::Notify(const Farlane::NotifyValue& value) {
  if (value.As<kNOTIFY>() == kNOTIFY::OnClickObtain) OnClickObtain();
}

void UIMailPopup::UpdateUI(kSTATE state, std::vector<MailData> mails) {
  m_State = state;
  m_MailDataArr = std::move(mails);
  if (m_State == kSTATE::None || m_MailDataArr.empty()) return;
  if (m_MailDataArr.size() == 1) {
    const MailLocalizationData* text = DataManager::Instance().GetLocalizationMailData(m_MailDataArr.front());
    if (m_LabelTitle) m_LabelTitle->SetText(text ? text->TITLE : std::string());
    if (m_LabelContent) m_LabelContent->SetText(text ? text->MESSAGE : std::string());
  } else {
    if (m_LabelTitle) m_LabelTitle->SetText(Texts().GetBundleText(kSEVERAL_TITLE));
    if (m_LabelContent)
      m_LabelContent->SetText(mail::FillPlaces(Texts().GetBundleText(kSEVERAL_TEXT), {std::to_string(m_MailDataArr.size())}));
  }
  UpdateExpire();
  UpdateRewards();
}

void UIMailPopup::UpdateExpire() {
  if (!m_LabelExpire) return;
  const MailData& first = m_MailDataArr.front();
  const bool shown = m_State == kSTATE::Detail && first.TYPE != static_cast<int>(kMAIL_TYPE::InApp);
  m_LabelExpire->sceneObject().SetActive(shown);
  if (!shown) return;
  const std::array<std::string, 6> parts = mail::ExpiryParts(first.EDDT);
  m_LabelExpire->SetText(mail::FillPlaces(Texts().GetBundleText(kEXPIRE_TEXT), {parts.begin(), parts.end()}));
}

void UIMailPopup::UpdateRewards() {
  ReturnItemSlots();
  const MailData& first = m_MailDataArr.front();
  if ((m_State == kSTATE::Detail && first.OBTAIN_DT != 0) || first.REWARD.empty()) {
    ShowRemoveOnly();
    return;
  }
  SetActive(m_Obtain, true);
  SetActive(m_Remove, false);
  m_ItemDic = mail::SumRewards(m_MailDataArr);
  host::Transform* parent = m_Grid ? &m_Grid->sceneObject().transform() : &sceneObject().transform();
  for (const auto& [code, qty] : m_ItemDic) {
    UIItemSlot* slot = Farlane::PoolManager::Instance().Pop<UIItemSlot>(parent);
    if (!slot) {
      host::log::Error("mail: no item slot for item {} (the slot template is missing)", code);
      break;
    }
    slot->UpdateUI(code, qty);
    m_ItemList.push_back(slot);
  }
  if (m_ScrollView) m_ScrollView->ResetPosition();
  if (m_Grid) m_Grid->Reposition();
  if (m_ScrollView) m_ScrollView->sceneObject().SetActive(!m_ItemList.empty());
}

void UIMailPopup::ShowRemoveOnly() {
  if (m_ScrollView) m_ScrollView->sceneObject().SetActive(false);
  SetActive(m_Obtain, false);
  SetActive(m_Remove, true);
}

void UIMailPopup::ReturnItemSlots() {
  for (UIItemSlot* slot : m_ItemList) slot->DisposeObject();
  m_ItemList.clear();
}

void UIMailPopup::OnClickObtain() {
  if (m_MailDataArr.empty()) return;
  PlayEffect("PURCHASE_b");
  if (OpenChoiceBoxes()) return;
  DrawPieces();
  if (m_Obtaining) StopRoutine(m_Obtaining);
  m_Obtaining = StartRoutine(Obtain());
}

bool UIMailPopup::OpenChoiceBoxes() {
  const DataManager& data = DataManager::Instance();
  std::vector<ItemData> boxes = mail::ChoiceBoxes(m_ItemDic, [&data](int code) { return data.GetItemType(code); });
  if (boxes.empty()) return false;
  // The choice pop-up answers with the boxes it opened and what was chosen; the take goes on
  // from there. Leaving it with the back key leaves this pop-up as it is.
  return UISelectItemPopUp::Open(std::move(boxes), [](const std::vector<ItemData>& opened, const std::vector<ItemData>& chosen) {
    UIMailPopup* popUp = GameManager::Instance().GetObject<UIMailPopup>();
    if (!popUp) return;
    popUp->SaveSelectItem(opened, chosen);
    GameManager::Instance().Notify<UIMailPopup>(kNOTIFY::OnClickObtain);
  });
}

void UIMailPopup::DrawPieces() {
  DataManager& data = DataManager::Instance();
  mail::ItemChanges drawn;
  for (auto entry = m_ItemDic.begin(); entry != m_ItemDic.end();) {
    if (data.GetItemType(entry->first) != static_cast<int>(kITEM_TYPE::RandomPuzzle)) {
      ++entry;
      continue;
    }
    for (int unit = 0; unit < entry->second; ++unit) {
      const int piece = data.GetPuzzleRewrad(entry->first);
      mail::Add(drawn, piece, 1);
      m_DirectionPuzzle.push_back(piece);
    }
    entry = m_ItemDic.erase(entry);
  }
  for (const auto& [piece, qty] : drawn) mail::Add(m_ItemDic, piece, qty);
}

void UIMailPopup::SaveSelectItem(const std::vector<ItemData>& deleteItem, const std::vector<ItemData>& selectItem) {
  mail::SaveSelectItem(m_ItemDic, deleteItem, selectItem);
}

host::Routine UIMailPopup::Obtain() {
  host::Answer<> taken;
  NetworkManager::Instance().ReqObtainItemMail(m_MailDataArr, m_ItemDic, taken.Callback());
  // A failed take never answers: the pop-up stays as it was and can be taken again.
  co_await taken;
  GameManager& game = GameManager::Instance();
  if (m_State == kSTATE::Detail) {
    ShowRemoveOnly();
    const MailLocalizationData* text = DataManager::Instance().GetLocalizationMailData(m_MailDataArr.front());
    if (text && !text->OPEN_URL.empty()) Farlane::UtilManager::Instance().OpenURL(text->OPEN_URL);
  }
  game.Notify<UIMail>(UIMail::kNOTIFY::Refresh);
  // Outfits may have come in: the closet sets its buttons up again.
  if (Farlane::SLayer* closet = game.FindByClassName("UICloset")) closet->Notify({"ResetCloset", 0});
  while (!m_DirectionPuzzle.empty()) {
    if (game.HasKey<UIItemPopUp>()) game.Pop<UIItemPopUp>();
    game.Push<UIItemPopUp>(UIItemPopUp::kPREFAB_PATH);
    UIItemPopUp* popUp = game.GetObject<UIItemPopUp>();
    if (!popUp) {
      host::log::Error("mail: no item pop-up to show the puzzle piece {}", m_DirectionPuzzle.front());
      break;
    }
    host::Answer<> closed;
    popUp->UpdateUI(m_DirectionPuzzle.front(), closed.Callback());
    popUp->Show();
    co_await closed;
    m_DirectionPuzzle.erase(m_DirectionPuzzle.begin());
  }
  Close();
}

void UIMailPopup::OnClickRemove() {
  if (m_State != kSTATE::Detail || m_MailDataArr.empty()) return;
  NetworkManager::Instance().ReqRemoveMail({m_MailDataArr.front()}, [] {
    GameManager& game = GameManager::Instance();
    if (UIMailPopup* popUp = game.GetObject<UIMailPopup>()) popUp->Close();
    game.Notify<UIMail>(UIMail::kNOTIFY::Refresh);
  });
}

void UIMailPopup::OnEscapeEvent() {
  PlayEffect("CANCEL");
  Close();
}

void UIMailPopup::Close() { GameManager::Instance().Pop<UIMailPopup>(); }

void UIMailPopup::DisposeObject() {
  m_ItemDic.clear();
  m_MailDataArr.clear();
  m_DirectionPuzzle.clear();
  ReturnItemSlots();
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIMailPopup)
