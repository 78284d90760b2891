#pragma once
// One line of the mail box: the mail's title and message in the player's language, when it
// came (red when it runs out within half a day) and the mark of an unread mail. Pooled; a touch
// opens the mail.
#include <boost/describe.hpp>

#include "data/UserData.h"
#include "framework/SObject.h"
#include "screens/mail/MailRules.h"

namespace ui {
class Label;
}

class UIMailSlot : public Farlane::SObject {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Mail/UIMailSlot";
  static constexpr double kWARNING_TIME = mail::kWARNING_TIME;

  void UpdateUI(const MailData& mail);
  void UpdateText();
  void UpdateNew();
  bool IsObtainItem() const { return !m_MailData.REWARD.empty() && m_MailData.OBTAIN_DT == 0; }
  void OnClickShow();
  const MailData& GetData() const { return m_MailData; }
  void DisposeObject() override;
  using SObject::Show;

  host::SceneObject* m_New = nullptr;
  ui::Label* m_LabelTitle = nullptr;
  ui::Label* m_LabelMessage = nullptr;
  ui::Label* m_LabelReceive = nullptr;

  BOOST_DESCRIBE_CLASS(UIMailSlot, (), (OnClickShow), (), (m_New, m_LabelTitle, m_LabelMessage, m_LabelReceive))

 private:
  MailData m_MailData;
};
