#include "screens/mail/UIMailSlot.h"

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "net/NetworkManager.h"
#include "screens/mail/MailRules.h"
#include "screens/mail/UIMail.h"
#include "screens/mail/UIMailPopup.h"
#include "ui/Label.h"

namespace {
constexpr int kRECEIVED_PREFIX = 12307;
constexpr host::Color kWARNING_COLOR{1, 0, 0, 1};
constexpr host::Color kNORMAL_COLOR{0, 0, 0, 1};
}  // namespace

void UIMailSlot::UpdateUI(const MailData& mail) {
  m_MailData = mail;
  UpdateText();
  UpdateNew();
  Show();
}

void UIMailSlot::UpdateText() {
  const MailLocalizationData* text = DataManager::Instance().GetLocalizationMailData(m_MailData);
  if (m_LabelTitle) m_LabelTitle->SetText(text ? text->TITLE : std::string());
  if (m_LabelMessage) m_LabelMessage->SetText(text ? text->MESSAGE : std::string());
  if (!m_LabelReceive) return;
  const mail::ReceivedLook look = mail::ReceivedLookFor(m_MailData, NetworkManager::Instance().RemainTime(m_MailData));
  m_LabelReceive->SetColor(look.warning ? kWARNING_COLOR : kNORMAL_COLOR);
  m_LabelReceive->sceneObject().SetActive(look.shown);
  m_LabelReceive->SetText(Farlane::TextManager::Instance().GetBundleText(kRECEIVED_PREFIX) + look.date);
}

void UIMailSlot::UpdateNew() {
  if (m_New) m_New->SetActive(m_MailData.OPEN_DT == 0);
}

void UIMailSlot::OnClickShow() {
  const MailData mail = m_MailData;
  // The answer may come after the box closed: the pop-up opens only over an open box.
  NetworkManager::Instance().ReqOpenMail(mail, [mail] {
    Farlane::GameManager& game = Farlane::GameManager::Instance();
    if (!game.HasKey<UIMail>()) return;
    Farlane::SoundManager::Instance().PlayEffect("Sound", "CHOICE_a", 1.f);
    if (UIMailPopup* popUp = UIMailPopup::Open()) {
      const MailData* opened = DataManager::Instance().GetMailData(mail.MAIL_ID);
      popUp->UpdateUI(UIMailPopup::kSTATE::Detail, {opened ? *opened : mail});
    }
    game.Notify<UIMail>(UIMail::kNOTIFY::Refresh);
  });
}

void UIMailSlot::DisposeObject() {
  m_MailData = {};
  Farlane::PoolManager::Instance().Push<UIMailSlot>(this);
}

HOST_COMPONENT(UIMailSlot)
