#pragma once
// The settings screen over the lobby or an episode: music and effect volumes, push messages,
// vibration, the lobby clicker, personalised ads and the privacy pages, the support mail and the
// help page, the language, linking a guest account, signing out and starting the story over.
// The switches are the device's stored configuration, edited in place: volumes, vibration and
// the clicker act at once, and the configuration is saved and the push token reported when the
// screen closes.
#include <boost/describe.hpp>
#include <string_view>

#include "framework/SLayer.h"
#include "host/Routine.h"

struct ConfigData;

namespace ui {
class Grid;
class Label;
class Slider;
class Toggle;
}  // namespace ui

class UIConfig : public Farlane::SLayer {
 public:
  enum class kNOTIFY { CheckLinkAccount = 0, Mail = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, CheckLinkAccount, Mail)

  static constexpr int kTEXT_ACCOUNT_DROP_POPUP = 80625;

  // Opens the screen unless it is open; what the top bar's settings button does.
  static void Open();

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void OnEscapeEvent() override;
  void DisposeObject() override;

  // The window's close button: as the back key.
  void OnClickClose() { OnEscapeEvent(); }
  void OnTouchDefaultSetting();
  void OnTouchPrivacySetting();
  void OnTouchPersonalAd();
  void OnTouchPrivacyPolicy();
  void OnTouchDoNoSell();
  void OnTouchTos();
  void OnChangedBGM(float volume);
  void OnChangedEffect(float volume);
  void OnClickBGM();
  void OnClickEffect();
  void OnClickPush();
  void OnClickVibration();
  void OnClickClicker();
  void OnClickLanguage();
  void OnClickLink();
  void OnClickMail();
  void OnClickFAQ();
  void OnClickSignOut();
  void OnClickReset();
  void OnClickDropAccount();

  ui::Slider* m_SliderOfBGM = nullptr;
  ui::Slider* m_SliderOfEffect = nullptr;
  ui::Toggle* m_ToggleOfPush = nullptr;
  ui::Toggle* m_ToggleOfVibration = nullptr;
  ui::Toggle* m_ToggleOfClicker = nullptr;
  host::SceneObject* m_ObjectOfGridAOS = nullptr;  // the options that only make sense over the lobby
  host::SceneObject* m_ObjectOfGridIOS = nullptr;  // the other platform's options, never shown here
  host::SceneObject* m_ObjectLinkAccount = nullptr;
  host::SceneObject* m_ObjectDropAccount = nullptr;
  ui::Grid* m_GridTopButton = nullptr;
  ui::Grid* m_GridBottomButton = nullptr;
  host::SceneObject* m_ObjectDafultSetting = nullptr;
  host::SceneObject* m_ObjectPrivacySetting = nullptr;
  ui::Label* m_LabelPersonalAd = nullptr;
  host::SceneObject* m_ObjectPersonalAdOn = nullptr;
  host::SceneObject* m_ObjectPersonalAdOff = nullptr;
  host::SceneObject* m_ObjectAosPrivacy = nullptr;
  host::SceneObject* m_ObjectIosPrivacy = nullptr;

  BOOST_DESCRIBE_CLASS(UIConfig, (),
                       (OnClickClose, OnTouchDefaultSetting, OnTouchPrivacySetting, OnTouchPersonalAd, OnTouchPrivacyPolicy,
                        OnTouchDoNoSell, OnTouchTos, OnClickBGM, OnClickEffect, OnClickPush, OnClickVibration, OnClickClicker,
                        OnClickLanguage, OnClickLink, OnClickMail, OnClickFAQ, OnClickSignOut, OnClickReset, OnClickDropAccount),
                       (),
                       (m_SliderOfBGM, m_SliderOfEffect, m_ToggleOfPush, m_ToggleOfVibration, m_ToggleOfClicker,
                        m_ObjectOfGridAOS, m_ObjectOfGridIOS, m_ObjectLinkAccount, m_ObjectDropAccount, m_GridTopButton,
                        m_GridBottomButton, m_ObjectDafultSetting, m_ObjectPrivacySetting, m_LabelPersonalAd,
                        m_ObjectPersonalAdOn, m_ObjectPersonalAdOff, m_ObjectAosPrivacy, m_ObjectIosPrivacy))

 private:
  ConfigData& Config() const;
  void CheckLinkAccount();
  // Shows the personalised-ads state; `tellAds` passes it to the ads SDK's consent switch.
  void SetPersonalAd(bool on, bool tellAds);
  void ShowTab(bool privacy);
  void SendMail();
  void Close();
  // The clicker layer, when it exists, follows the switch.
  void TellClicker(bool on) const;
  void ReportPushToken() const;
  host::Routine ResetStory();
  host::Routine SignOut();
  host::Routine DropAccount();
};
