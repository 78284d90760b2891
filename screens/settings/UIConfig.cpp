#include "screens/settings/UIConfig.h"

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
#include "host/SceneObject.h"
#include "host/json/Json.h"
#include "net/NetworkManager.h"
#include "platform/AppLovinManager.h"
#include "platform/FirebaseManager.h"
#include "platform/PushManager.h"
#include "screens/lobby/UIGameProgrssBar.h"
#include "screens/lobby/UILobby.h"
#include "screens/settings/SettingsRules.h"
#include "screens/settings/UIAccountConnection.h"
#include "screens/settings/UILanguagePopUp.h"
#include "screens/title/UITitle.h"
#include "story/EpisodeManager.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/Slider.h"
#include "ui/Toggle.h"
#include "vn/stage/UIEpisodeTopBar.h"

using namespace Farlane;

namespace {

constexpr int kTEXT_PERSONAL_AD_OFF = 80611;
constexpr int kTEXT_PERSONAL_AD_ON = 80612;
constexpr int kTEXT_PERSONAL_AD_QUESTION = 80620;  // local
constexpr int kTEXT_DO_NOT_SELL_QUESTION = 80617;  // local
constexpr int kTEXT_SIGN_OUT_QUESTION = 70019;     // local
constexpr int kTEXT_HELP_ADDRESS = 70023;          // local
constexpr int kTEXT_SUPPORT_ADDRESS = 70006;       // local
constexpr int kTEXT_SUPPORT_SUBJECT = 70007;       // local
constexpr int kTEXT_SUPPORT_BODY_FIRST = 70046;    // local, four lines
constexpr int kTEXT_SUPPORT_BODY_LAST = 70049;
constexpr int kTEXT_RESET_QUESTION = 46001;

// The clicker's screen is another folder's: it is reached by its class name, and told by the
// names of its notifications.
constexpr std::string_view kCLICKER_LAYER = "UIClicker";
constexpr std::string_view kHOTEL_LAYER = "UIHotel";

void PlayEffect(std::string_view effect) { SoundManager::Instance().PlayEffect("Sound", effect, 1.f); }

using host::SetActive;

bool IsLobbyShown() { return GameManager::Instance().IsActive<UILobby>(); }

void NotifyByName(std::string_view layer, std::string_view notification) {
  if (SLayer* target = GameManager::Instance().FindByClassName(layer)) target->Notify(NotifyValue{notification, 0});
}

// A two-button question of local texts (cancel left, confirm right); the answer is whether the
// right button was touched.
host::Answer<bool> AskLocal(int localText, std::string_view asker) {
  host::Answer<bool> answer;
  UIPopUp* popUp = UIPopUp::Take(asker);
  if (!popUp) {
    answer.Callback()(false);
    return answer;
  }
  auto reply = answer.Callback();
  popUp->MainLocalText(localText);
  popUp->LeftButtonLocalSetting(Constants::kLOCAL_TEXT_CANCEL, 0, [reply] { reply(false); });
  popUp->RightButtonLocalSetting(Constants::kLOCAL_TEXT_CONFIRM, 1, [reply] { reply(true); });
  popUp->EscapeEventSetting([reply] { reply(false); });
  popUp->Show();
  return answer;
}

}  // namespace

void UIConfig::Open() {
  GameManager& game = GameManager::Instance();
  if (!game.HasKey<UIConfig>()) game.Push<UIConfig>(Constants::kPREFAB_UI_CONFIG);
}

ConfigData& UIConfig::Config() const { return DataManager::Instance().GetConfigData(); }

void UIConfig::Initialization() {
  SLayer::Initialization();
  const ConfigData& config = Config();
  GameManager::Instance().Notify<UIEpisodeTopBar>(UIEpisodeTopBar::kNOTIFY::EpisodePause);

  SetActive(m_ObjectDropAccount, false);
  SetActive(m_ObjectOfGridIOS, false);
  SetActive(m_ObjectIosPrivacy, false);
  SetActive(m_ObjectAosPrivacy, true);
  SetActive(m_ObjectOfGridAOS, IsLobbyShown());
  SetPersonalAd(config.IS_PERSONAL_AD, false);

  if (m_ToggleOfPush) m_ToggleOfPush->SetValue(config.PUSH);
  if (m_ToggleOfVibration) m_ToggleOfVibration->SetValue(config.VIBRATION);
  if (m_ToggleOfClicker) m_ToggleOfClicker->SetValue(config.CLICKER);
  // The sliders report to the screen only after they show the stored volumes.
  if (m_SliderOfBGM) {
    m_SliderOfBGM->SetValue(config.BGM_VOLUMN);
    m_SliderOfBGM->onChange = [this](float volume) { OnChangedBGM(volume); };
  }
  if (m_SliderOfEffect) {
    m_SliderOfEffect->SetValue(config.EFFECT_VOLUMN);
    m_SliderOfEffect->onChange = [this](float volume) { OnChangedEffect(volume); };
  }
  ShowTab(false);
  CheckLinkAccount();
}

void UIConfig::Notify(const NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (!notify) return;
  switch (*notify) {
    case kNOTIFY::CheckLinkAccount: CheckLinkAccount(); break;
    case kNOTIFY::Mail: SendMail(); break;
  }
}

void UIConfig::CheckLinkAccount() {
  SetActive(m_ObjectLinkAccount, Config().LOGIN_TYPE == kLOGIN_TYPE::Guest);
  if (m_GridTopButton) m_GridTopButton->Reposition();
  if (m_GridBottomButton) m_GridBottomButton->Reposition();
}

// --- closing ---

void UIConfig::OnEscapeEvent() {
  PlayEffect("CANCEL");
  Close();
}

void UIConfig::Close() {
  GameManager& game = GameManager::Instance();
  game.Notify<UIEpisodeTopBar>(UIEpisodeTopBar::kNOTIFY::EpisodePlay);
  game.Pop<UIConfig>();
}

void UIConfig::DisposeObject() {
  if (DataManager::HasInstance()) {
    TellClicker(Config().CLICKER);
    ReportPushToken();
    DataManager::Instance().SaveConfigData();
  }
  SLayer::DisposeObject();
}

void UIConfig::TellClicker(bool on) const { NotifyByName(kCLICKER_LAYER, on ? "Refresh" : "StopClicker"); }

void UIConfig::ReportPushToken() const {
  // After a sign-out there is nobody to report for.
  if (!NetworkManager::HasInstance() || FirebaseManager::Instance().GetUUID().empty()) return;
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user) return;
  if (!Config().PUSH) {
    if (SettingsRules::PushTokenReport(false, user->PUSH_TOKEN, "")) NetworkManager::Instance().ReqPushTokenUpdate("");
    return;
  }
  FirebaseManager::Instance().GetIdToken([](const std::string& token) {
    const UserData* current = DataManager::Instance().GetUserData();
    if (!current) return;
    if (std::optional<std::string> report = SettingsRules::PushTokenReport(true, current->PUSH_TOKEN, token))
      NetworkManager::Instance().ReqPushTokenUpdate(*report);
  });
}

// --- personalised ads and privacy ---

void UIConfig::SetPersonalAd(bool on, bool tellAds) {
  Config().IS_PERSONAL_AD = on;
  SetActive(m_ObjectPersonalAdOn, on);
  SetActive(m_ObjectPersonalAdOff, !on);
  if (m_LabelPersonalAd)
    m_LabelPersonalAd->SetText(TextManager::Instance().GetBundleText(on ? kTEXT_PERSONAL_AD_ON : kTEXT_PERSONAL_AD_OFF));
  if (tellAds) AppLovinManager::Instance().SetHasUserConsent(on);
}

void UIConfig::OnTouchPersonalAd() {
  if (Config().IS_PERSONAL_AD) {
    SetPersonalAd(false, true);
    return;
  }
  UIPopUp* popUp = UIPopUp::Take("settings: personalised ads");
  if (!popUp) return;
  popUp->MainLocalText(kTEXT_PERSONAL_AD_QUESTION);
  popUp->LeftButtonLocalSetting(Constants::kLOCAL_TEXT_CANCEL, 0);
  popUp->RightButtonLocalSetting(Constants::kLOCAL_TEXT_CONFIRM, 1, [this] { SetPersonalAd(true, true); });
  popUp->Show();
}

void UIConfig::OnTouchPrivacyPolicy() { UtilManager::Instance().OpenURL(UtilManager::Instance().GetPrivacyURL()); }
void UIConfig::OnTouchTos() { UtilManager::Instance().OpenURL(UtilManager::Instance().GetPrivacyURL()); }

void UIConfig::OnTouchDoNoSell() {
  UIPopUp* popUp = UIPopUp::Take("settings: do not sell");
  if (!popUp) return;
  popUp->MainLocalText(kTEXT_DO_NOT_SELL_QUESTION);
  popUp->LeftButtonLocalSetting(Constants::kLOCAL_TEXT_CANCEL, 0);
  popUp->RightButtonLocalSetting(Constants::kLOCAL_TEXT_CONFIRM, 1,
                                 [] { UtilManager::Instance().OpenURL(UtilManager::Instance().GetCCPAURL()); });
  popUp->Show();
}

void UIConfig::OnTouchDefaultSetting() {
  PlayEffect("CHOICE_a");
  ShowTab(false);
}

void UIConfig::OnTouchPrivacySetting() {
  PlayEffect("CHOICE_a");
  ShowTab(true);
}

void UIConfig::ShowTab(bool privacy) {
  SetActive(m_ObjectDafultSetting, !privacy);
  SetActive(m_ObjectPrivacySetting, privacy);
}

// --- sound and switches ---

void UIConfig::OnChangedBGM(float volume) {
  Config().BGM_VOLUMN = volume;
  SoundManager::Instance().SetBGMVolume(volume);
}

void UIConfig::OnChangedEffect(float volume) {
  Config().EFFECT_VOLUMN = volume;
  SoundManager::Instance().SetEffectVolume(volume);
}

void UIConfig::OnClickBGM() { PlayEffect("CHOICE_a"); }
void UIConfig::OnClickEffect() { PlayEffect("CHOICE_a"); }

void UIConfig::OnClickVibration() {
  ConfigData& config = Config();
  config.VIBRATION = !config.VIBRATION;
  if (m_ToggleOfVibration) m_ToggleOfVibration->SetValue(config.VIBRATION);
  if (EpisodeManager::HasInstance()) EpisodeManager::Instance().SetVibration(config.VIBRATION);
}

void UIConfig::OnClickClicker() {
  ConfigData& config = Config();
  config.CLICKER = !config.CLICKER;
  if (m_ToggleOfClicker) m_ToggleOfClicker->SetValue(config.CLICKER);
  TellClicker(config.CLICKER);
}

void UIConfig::OnClickPush() {
  ConfigData& config = Config();
  config.PUSH = !config.PUSH;
  if (m_ToggleOfPush) m_ToggleOfPush->SetValue(config.PUSH);
  if (!config.PUSH) {
    FirebaseManager::Instance().SetPushable(false);
    return;
  }
  // A denied permission leaves the switch on; the messages stay off until it is granted.
  const auto off = [] { FirebaseManager::Instance().SetPushable(false); };
  PushManager::Instance().RequestPushPermissionAndroid([] { FirebaseManager::Instance().SetPushable(true); }, off, off);
}

// --- pages, mail ---

void UIConfig::OnClickMail() { SendMail(); }

void UIConfig::SendMail() {
  PlayEffect("CHOICE_a");
  const TextManager& texts = TextManager::Instance();
  std::string body;
  for (int line = kTEXT_SUPPORT_BODY_FIRST; line <= kTEXT_SUPPORT_BODY_LAST; ++line) {
    if (!body.empty()) body += '\n';
    body += texts.GetLocalText(line);
  }
  const int bundleVersion = SettingsRules::BundleVersionOf(DataManager::Instance().GetServerData(), Constants::kVERSION_CODE);
  UtilManager::Instance().SendToMail(texts.GetLocalText(kTEXT_SUPPORT_ADDRESS), texts.GetLocalText(kTEXT_SUPPORT_SUBJECT), body,
                                     FirebaseManager::Instance().GetUUID(), host::json::EnumName(Config().LOGIN_TYPE),
                                     std::to_string(bundleVersion));
}

void UIConfig::OnClickFAQ() {
  PlayEffect("CHOICE_a");
  UtilManager::Instance().OpenURL(TextManager::Instance().GetLocalText(kTEXT_HELP_ADDRESS));
}

// --- language, account ---

void UIConfig::OnClickLanguage() {
  PlayEffect("CHOICE_a");
  GameManager::Instance().Push<UILanguagePopUp>(Constants::kPPREFAB_UI_LANGUAGE_POPUP);
}

void UIConfig::OnClickLink() {
  PlayEffect("CHOICE_a");
  if (Config().LOGIN_TYPE != kLOGIN_TYPE::Guest) return;
  GameManager::Instance().Push<UIAccountConnection>(Constants::kPREfAB_UI_CONFIG_ACCOUNT_CONNECTION);
}

void UIConfig::OnClickSignOut() {
  PlayEffect("CHOICE_b");
  StartRoutine(SignOut());
}

host::Routine UIConfig::SignOut() {
  if (!co_await AskLocal(kTEXT_SIGN_OUT_QUESTION, "settings: sign-out")) co_return;
  FirebaseManager::Instance().SignOut();
  DataManager& data = DataManager::Instance();
  data.GetConfigData().LOGIN_TYPE = kLOGIN_TYPE::None;
  data.SaveConfigData();
  NetworkManager::Instance().UpdateLoginType();
  if (EpisodeManager::HasInstance()) EpisodeManager::Instance().SetEpisodeStartEventCheck(true);
  GameManager& game = GameManager::Instance();
  // The title closes the settings with the other screens of the signed-in player.
  game.Show<UITitle>();
  game.Notify<UITitle>(UITitle::kNOTIFY::SignOut);
  game.Pop<UIConfig>();
}

void UIConfig::OnClickReset() {
  PlayEffect("CANCEL");
  StartRoutine(ResetStory());
}

host::Routine UIConfig::ResetStory() {
  host::Answer<bool> confirmed;
  if (UIPopUp* popUp = UIPopUp::Take("settings: story reset")) {
    auto reply = confirmed.Callback();
    popUp->MainBundleText(kTEXT_RESET_QUESTION);
    popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, 0, [reply] { reply(false); });
    popUp->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, 1, [reply] { reply(true); });
    popUp->EscapeEventSetting([reply] { reply(false); });
    popUp->Show();
  } else {
    co_return;
  }
  if (!co_await confirmed) co_return;

  // A failed reset shows its failure and never answers: the settings stay open and the local
  // copy stays as it was.
  host::Answer<> reset;
  NetworkManager::Instance().ReqResetProgress(reset.Callback());
  co_await reset;
  if (UserData* user = DataManager::Instance().GetUserData()) {
    user->PLAYER_EPISODE_DATA.Reset();
    user->FAVOR_DATA.clear();
  }
  if (EpisodeManager::HasInstance()) EpisodeManager::Instance().SetEpisodeStartEventCheck(true);
  GameManager& game = GameManager::Instance();
  game.Notify<UITitle>(UITitle::kNOTIFY::EpisodeReset);
  NotifyByName(kHOTEL_LAYER, "UpdateFavor");
  game.Notify<UIGameProgrssBar>(UIGameProgrssBar::kNOTIFY::UpdateUI);
  // Last: closing the settings ends this routine.
  if (game.HasKey<UIConfig>()) Close();
}

void UIConfig::OnClickDropAccount() {
  PlayEffect("CHOICE_b");
  StartRoutine(DropAccount());
}

host::Routine UIConfig::DropAccount() {
  host::Answer<bool> confirmed;
  UIPopUp* popUp = UIPopUp::Take("settings: account deletion");
  if (!popUp) co_return;
  auto reply = confirmed.Callback();
  popUp->MainBundleText(kTEXT_ACCOUNT_DROP_POPUP);
  popUp->LeftButtonLocalSetting(Constants::kLOCAL_TEXT_CANCEL, 0, [reply] { reply(false); });
  popUp->RightButtonLocalSetting(Constants::kLOCAL_TEXT_CONFIRM, 1, [reply] { reply(true); });
  popUp->EscapeEventSetting([reply] { reply(false); });
  popUp->Show();
  // Only a deletion the server confirmed signs out (the title hears it and closes this screen);
  // a failure shows its pop-up and the player stays signed in.
  if (co_await confirmed) NetworkManager::Instance().ReqAccountDrop();
}

HOST_COMPONENT(UIConfig)
