#include "screens/mail/UIMail.h"

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/UIToast.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "net/NetworkManager.h"
#include "screens/mail/MailRules.h"
#include "screens/mail/UIMailPopup.h"
#include "screens/mail/UIMailSlot.h"
#include "ui/Grid.h"
#include "ui/ScrollView.h"

namespace {

constexpr int kNOTHING_TO_DELETE_TOAST = 12000;
constexpr int kEMPTY_BOX_TOAST = 12002;
constexpr int kNOTHING_TO_TAKE_TOAST = 12004;

void PlayEffect(std::string_view effect) { Farlane::SoundManager::Instance().PlayEffect("Sound", effect, 1.f); }

void Toast(int serverText) {
  if (Farlane::UIToast* toast = Farlane::PoolManager::Instance().Pop<Farlane::UIToast>())
    toast->Show(serverText, 0, false);
  else
    host::log::Error("mail: no toast to show server text {} (the toast pool is missing)", serverText);
}

}  // namespace

void UIMail::Open() {
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  if (game.HasKey<UIMail>()) return;
  game.Push<UIMail>(kPREFAB_PATH);
  if (!game.HasKey<UIMail>()) host::log::Error("mail: the layer '{}' cannot be made", kPREFAB_PATH);
}

void UIMail::Initialization() {
  SLayer::Initialization();
  Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
  if (!pools.HasKey<UIMailSlot>()) pools.Create<UIMailSlot>(UIMailSlot::kPREFAB_PATH, 1);
  if (!m_IsListening) {
    m_MailToken = DataManager::Instance().OnMailChanged.Add([this] { Refresh(); });
    m_RefreshToken = NetworkManager::OnMailRefresh.Add([this] { Refresh(); });
    m_IsListening = true;
  }
  if (m_Popup) m_Popup->SetActive(false);
  // The box shows once the expired mails are gone; a failed clean-up leaves it hidden, and the
  // back key still closes it.
  NetworkManager::Instance().ReqCleanUpMail([] {
    UIMail* box = Farlane::GameManager::Instance().GetObject<UIMail>();
    if (!box) return;
    if (box->m_Popup) box->m_Popup->SetActive(true);
    box->Refresh();
  });
}

void UIMail::Notify(const Farlane::NotifyValue& value) {
  if (value.As<kNOTIFY>() == kNOTIFY::Refresh) Refresh();
}

void UIMail::Refresh() {
  ReturnSlots();
  const std::vector<MailData>& mails = DataManager::Instance().GetMailDatas();
  host::Transform* parent = m_Grid ? &m_Grid->sceneObject().transform() : &sceneObject().transform();
  for (const MailData& mail : mails) {
    UIMailSlot* slot = Farlane::PoolManager::Instance().Pop<UIMailSlot>(parent);
    if (!slot) {
      host::log::Error("mail: no slot for mail {} (the slot template is missing)", mail.MAIL_ID);
      break;
    }
    slot->UpdateUI(mail);
    m_SlotList.push_back(slot);
  }
  host::log::Debug("mail: the box lists {} mails", m_SlotList.size());
  if (m_ObjectEmptyLabel) m_ObjectEmptyLabel->SetActive(mails.empty());
  if (m_Empty) m_Empty->SetActive(mails.empty());
  if (m_ScrollView) m_ScrollView->ResetPosition();
  if (m_Grid) m_Grid->Reposition();
}

void UIMail::ReturnSlots() {
  for (UIMailSlot* slot : m_SlotList) slot->DisposeObject();
  m_SlotList.clear();
}

void UIMail::OnClickObtainAll() {
  std::vector<MailData> listed;
  for (const UIMailSlot* slot : m_SlotList) listed.push_back(slot->GetData());
  std::vector<MailData> mails = mail::TakeAllMails(listed);
  if (mails.empty()) {
    Toast(kNOTHING_TO_TAKE_TOAST);
    return;
  }
  PlayEffect("CHOICE_b");
  if (UIMailPopup* popUp = UIMailPopup::Open()) popUp->UpdateUI(UIMailPopup::kSTATE::Obtain, std::move(mails));
}

void UIMail::OnClickRemoveAll() {
  PlayEffect("CHOICE_b");
  const std::vector<MailData>& mails = DataManager::Instance().GetMailDatas();
  const std::vector<MailData> deletable = mail::DeletableMails(mails);
  if (!mails.empty() && !deletable.empty()) {
    // The merge of the answer refreshes the list.
    NetworkManager::Instance().ReqRemoveMail(deletable);
    return;
  }
  Toast(mails.empty() ? kEMPTY_BOX_TOAST : kNOTHING_TO_DELETE_TOAST);
}

void UIMail::OnEscapeEvent() {
  PlayEffect("CANCEL");
  Farlane::GameManager::Instance().Pop<UIMail>();
}

void UIMail::DisposeObject() {
  StopListening();
  ReturnSlots();
  SLayer::DisposeObject();
}

void UIMail::OnDestroy() {
  StopListening();
  SLayer::OnDestroy();
}

void UIMail::StopListening() {
  if (!m_IsListening) return;
  m_IsListening = false;
  NetworkManager::OnMailRefresh.Remove(m_RefreshToken);
  if (DataManager::HasInstance()) DataManager::Instance().OnMailChanged.Remove(m_MailToken);
}

HOST_COMPONENT(UIMail)
