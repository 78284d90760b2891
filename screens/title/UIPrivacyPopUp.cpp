/*
 * Collects the player's age and the personalised-ad choice and writes both into the saved
 * configuration. The age label is the source of the age: Age() parses its text, RefreshAge()
 * caches the result and switches the continue button and the hint to match, and UpdateAge()
 * changes the label before refreshing. Nothing reaches the configuration until OnTouchContinue()
 * finds a valid age; it then saves and pops the layer.
 */
#include "screens/title/UIPrivacyPopUp.h"

#include <charconv>
#include <string>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/UIToast.h"
#include "framework/UtilManager.h"
#include "host/ComponentRegistry.h"
#include "screens/title/UIAgePopUp.h"
#include "ui/Label.h"

using namespace Farlane;

namespace {
constexpr int kTEXT_NO_AGE = 20032;
}

void UIPrivacyPopUp::Initialization() {
  SLayer::Initialization();
  if (m_RootOfCheckPersonalAd) m_RootOfCheckPersonalAd->SetActive(false);
  RefreshAge();
}

int UIPrivacyPopUp::Age() const {
  if (!m_LabelOfAge) return kNO_AGE;
  const std::string& text = m_LabelOfAge->text();
  int age = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), age);
  // from_chars stops at the first non-digit without an error, so the end check is what turns "18+"
  // into kNO_AGE. An empty label or a number too large for int fails through the error code.
  if (error != std::errc() || end != text.data() + text.size() || age <= 0) return kNO_AGE;
  return age;
}

void UIPrivacyPopUp::RefreshAge() {
  m_Age = Age();
  const bool valid = m_Age != kNO_AGE;
  if (m_RootOfActiveBtnContinue) m_RootOfActiveBtnContinue->SetActive(valid);
  if (m_RootOfDeactiveBtnContinue) m_RootOfDeactiveBtnContinue->SetActive(!valid);
  if (m_ObjectAgeHint) m_ObjectAgeHint->SetActive(!valid);
}

void UIPrivacyPopUp::UpdateAge(int age) {
  if (m_LabelOfAge) m_LabelOfAge->SetText(std::to_string(age));
  RefreshAge();
}

void UIPrivacyPopUp::OnTouchAge() {
  GameManager& game = GameManager::Instance();
  game.Push<UIAgePopUp>(Constants::kPREFAB_UI_COMMON_AGE_POPUP);
  if (UIAgePopUp* picker = game.GetObject<UIAgePopUp>()) picker->UpdateUI([this](int age) { UpdateAge(age); }, m_Age);
}

void UIPrivacyPopUp::OnTouchTerms() { UtilManager::Instance().OpenURL(UtilManager::Instance().GetPrivacyURL()); }
void UIPrivacyPopUp::OnTouchPrivacy() { UtilManager::Instance().OpenURL(UtilManager::Instance().GetPrivacyURL()); }

void UIPrivacyPopUp::OnTouchPersonalAd() {
  m_IsPersonalAd = !m_IsPersonalAd;
  if (m_RootOfCheckPersonalAd) m_RootOfCheckPersonalAd->SetActive(m_IsPersonalAd);
}

void UIPrivacyPopUp::OnTouchContinue() {
  RefreshAge();
  if (m_Age == kNO_AGE) {
    if (UIToast* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(kTEXT_NO_AGE, 0, true);
    return;
  }
  DataManager& data = DataManager::Instance();
  ConfigData& config = data.GetConfigData();
  config.AGE = m_Age;
  // A ticked box is not enough by itself: at 15 with the box ticked this is false, so
  // IS_PERSONAL_AD is stored as false and IS_DO_NOT_SELL as true.
  const bool personal = m_IsPersonalAd && m_Age >= kPERSONAL_AD_MIN_AGE;
  config.IS_PERSONAL_AD = personal;
  config.IS_DO_NOT_SELL = !personal;
  data.SaveConfigData();
  GameManager::Instance().Pop<UIPrivacyPopUp>();
}

HOST_COMPONENT(UIPrivacyPopUp)
