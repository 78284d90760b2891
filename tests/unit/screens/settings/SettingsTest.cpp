// The settings screens on the real layer stack with their shipped templates and a scripted
// backend: who is offered the link, switches that act at once and are saved on closing, the push
// token reported only when it changes, a story reset and an account deletion that fail and
// change nothing, the language choice outside the lobby, a share that cannot be posted, and the
// review request. And the settings' own rules as tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/LocalizationSettings.h"
#include "framework/PoolManager.h"
#include "framework/PreferenceManager.h"
#include "framework/UIToast.h"
#include "screens/character/UICharPopUp.h"
#include "screens/common/StoryScreenLinks.h"
#include "screens/settings/SettingsRules.h"
#include "screens/settings/UIConfig.h"
#include "screens/settings/UILanguagePopUp.h"
#include "screens/settings/UISharing.h"
#include "story/StoryHooks.h"
#include "ui/Label.h"
#include "ui/Slider.h"
#include "ui/Toggle.h"
#include "unit/net/NetFixture.h"

namespace {

using namespace Farlane;

constexpr const char* kPLAYER = R"({
  "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1004, "LAST_INDEX": 12, "CLEAR_EPISODE_COUNT": 4},
  "FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 40, "MAX": 100}},
  "ITEM_DATA": {"304": 40},
  "ILLUST_DATA": {"2": {"CHAR_CODE": 2, "IMAGE": {"01": {"IMAGE_INDEX": "01"}}}}
})";

// --- the rules ---

TEST(SettingsRules, ThePushTokenIsReportedOnlyWhenTheServersCopyDiffers) {
  struct Case {
    bool push;
    const char* server;
    const char* device;
    std::optional<std::string> report;
  };
  const Case cases[] = {
      {true, "", "token-1", "token-1"},    {true, "token-1", "token-1", std::nullopt}, {true, "token-1", "token-2", "token-2"},
      {true, "token-1", "", std::nullopt}, {false, "token-1", "token-1", ""},          {false, "", "token-1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.push ? "on" : "off") + " server '" + c.server + "' device '" + c.device + "'");
    EXPECT_EQ(SettingsRules::PushTokenReport(c.push, c.server, c.device), c.report);
  }
}

TEST(SettingsRules, TheLanguageToggleAndTheMailsContentVersion) {
  EXPECT_EQ(SettingsRules::LanguageToggleIndex(SystemLanguage::Korean), 0u);
  EXPECT_EQ(SettingsRules::LanguageToggleIndex(SystemLanguage::Russian), 3u);
  EXPECT_EQ(SettingsRules::LanguageToggleIndex(SystemLanguage::Japanese), 0u) << "a language not offered";

  ServerData server;
  server.PLATFORM_DATA.VERSION = {{82, 5}, {83, 7}};
  EXPECT_EQ(SettingsRules::BundleVersionOf(&server, 83), 7);
  EXPECT_EQ(SettingsRules::BundleVersionOf(&server, 84), 0);
  EXPECT_EQ(SettingsRules::BundleVersionOf(nullptr, 83), 0);
}

// --- the screens ---

class Settings : public nettest::NetFixture {
 protected:
  Settings() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "generated");
    PoolManager::Instance().Create<UIToast>(Constants::kPREFAB_UI_TOAST, 1);
    PoolManager::Instance().Create<UICharPopUp>(Constants::kPREFAB_UI_CHAR_POPUP, 1);
    data().Initialization();
    SignInGuest();
    SignIn(kPLAYER);
    EXPECT_TRUE(data().SetServerData(R"({"DT": 1752000000000})"));
    transport().answers["/functions/onUpdateUserData"] = nettest::Result(R"({"ERROR":0})");
    net();  // the game's network manager lives from the start
  }

  UIConfig* OpenSettings(kLOGIN_TYPE loginType = kLOGIN_TYPE::Guest) {
    data().GetConfigData().LOGIN_TYPE = loginType;
    UIConfig::Open();
    UIConfig* settings = GameManager::Instance().GetObject<UIConfig>();
    EXPECT_NE(settings, nullptr) << "the settings' template did not load";
    return settings;
  }
  // The right (confirm) or the only button of the newest pop-up.
  bool TouchPopUpButton(std::size_t index) {
    for (UIPopUp* p : LiveComponents<UIPopUp>()) {
      if (!p->sceneObject().activeSelf() || p->Buttons().size() <= index) continue;
      p->Buttons()[index]->OnTouchButton();
      return true;
    }
    return false;
  }
  std::size_t UpdatesSent() const {
    std::size_t n = 0;
    for (const standin::CloudRequest& r : const_cast<Settings*>(this)->transport().sent)
      if (r.path == "/functions/onUpdateUserData") ++n;
    return n;
  }
  std::vector<std::string> ShownToasts() {
    std::vector<std::string> texts;
    for (UIToast* t : LiveComponents<UIToast>())
      if (t->CacheSceneObject().activeSelf()) texts.push_back(t->m_Label->text());
    return texts;
  }
  static const std::string& Server(int n) { return TextManager::Instance().GetBundleText(n); }
};

TEST_F(Settings, TheLinkButtonIsOfferedOnlyToAGuest) {
  const std::pair<kLOGIN_TYPE, bool> cases[] = {
      {kLOGIN_TYPE::Guest, true}, {kLOGIN_TYPE::Google, false}, {kLOGIN_TYPE::Facebook, false}, {kLOGIN_TYPE::None, false}};
  for (const auto& [type, offered] : cases) {
    SCOPED_TRACE(host::json::EnumName(type));
    UIConfig* settings = OpenSettings(type);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->m_ObjectLinkAccount->activeSelf(), offered);
    EXPECT_FALSE(settings->m_ObjectDropAccount->activeSelf());
    settings->OnClickLink();
    EXPECT_EQ(GameManager::Instance().FindByClassName("UIAccountConnection") != nullptr, offered);
    GameManager::Instance().Pop(GameManager::Instance().FindByClassName("UIAccountConnection"));
    GameManager::Instance().Pop<UIConfig>();
  }
}

TEST_F(Settings, SwitchesActAtOnceAndAreKeptWhenTheScreenCloses) {
  UIConfig* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->m_ToggleOfVibration->value());
  settings->OnClickVibration();
  settings->OnClickClicker();
  settings->m_SliderOfBGM->SetValue(0.25f);
  settings->m_SliderOfEffect->SetValue(0.5f);
  EXPECT_FALSE(settings->m_ToggleOfVibration->value());
  EXPECT_FALSE(settings->m_ToggleOfClicker->value());
  const ConfigData& live = data().GetConfigData();
  EXPECT_FLOAT_EQ(live.BGM_VOLUMN, 0.25f);
  EXPECT_FLOAT_EQ(live.EFFECT_VOLUMN, 0.5f);

  settings->OnEscapeEvent();
  RunFrames(2);
  EXPECT_FALSE(GameManager::Instance().HasKey<UIConfig>());
  const ConfigData stored = PreferenceManager::Instance().Load<ConfigData>();
  EXPECT_FALSE(stored.VIBRATION);
  EXPECT_FALSE(stored.CLICKER);
  EXPECT_FLOAT_EQ(stored.BGM_VOLUMN, 0.25f);
  EXPECT_FLOAT_EQ(stored.EFFECT_VOLUMN, 0.5f);

  UIConfig* again = OpenSettings();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->m_ToggleOfVibration->value());
  EXPECT_FLOAT_EQ(again->m_SliderOfBGM->value(), 0.25f);
}

TEST_F(Settings, WithPushOffTheTokenIsTakenAwayOnlyWhileTheServerHasOne) {
  const std::pair<const char*, std::size_t> cases[] = {{R"({"PUSH_TOKEN": "token-1"})", 1}, {R"({"PUSH_TOKEN": ""})", 0}};
  for (const auto& [token, updates] : cases) {
    SCOPED_TRACE(token);
    Update(token);
    ASSERT_EQ(data().GetUserData()->PUSH_TOKEN.empty(), updates == 0);
    data().GetConfigData().PUSH = false;
    ASSERT_NE(OpenSettings(), nullptr);
    transport().sent.clear();
    GameManager::Instance().Pop<UIConfig>();
    RunFrames(3);
    EXPECT_EQ(UpdatesSent(), updates);
  }
}

TEST_F(Settings, TheStoryResetChangesTheLocalCopyOnlyWhenTheServerAgrees) {
  struct Case {
    const char* answer;
    bool reset;
  };
  for (const Case c : {Case{R"({"ERROR":4})", false}, Case{R"({"ERROR":0})", true}}) {
    SCOPED_TRACE(c.answer);
    SignIn(kPLAYER);
    transport().answers["/functions/onUpdateUserData"] = nettest::Result(c.answer);
    UIConfig* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    settings->OnClickReset();
    RunFrames(1);
    ASSERT_EQ(OpenPopUpTexts(), std::vector<std::string>{Server(46001)});
    ASSERT_TRUE(TouchPopUpButton(1));
    RunFrames(6);
    const UserData* user = data().GetUserData();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->PLAYER_EPISODE_DATA.DIRECTION_INDEX, c.reset ? 1000 : 1004);
    EXPECT_EQ(user->FAVOR_DATA.empty(), c.reset);
    EXPECT_EQ(GameManager::Instance().HasKey<UIConfig>(), !c.reset) << "a failed reset leaves the settings open";
    if (!c.reset) {
      EXPECT_EQ(OpenPopUpTexts(), std::vector<std::string>{LocalText(70004)});
    }
    while (TouchPopUpButton(0)) RunFrames(1);
    GameManager::Instance().Pop<UIConfig>();
  }
}

TEST_F(Settings, AFailedAccountDeletionKeepsThePlayerSignedIn) {
  transport().answers["/functions/dropAccount"] = nettest::Result(R"({"ERROR":4})");
  UIConfig* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  const std::string uuid = FirebaseManager::Instance().GetUUID();
  settings->OnClickDropAccount();
  RunFrames(1);
  ASSERT_EQ(OpenPopUpTexts(), std::vector<std::string>{Server(UIConfig::kTEXT_ACCOUNT_DROP_POPUP)});
  ASSERT_TRUE(TouchPopUpButton(1));
  RunFrames(6);
  EXPECT_EQ(OpenPopUpTexts(), std::vector<std::string>{LocalText(70004)});
  EXPECT_EQ(FirebaseManager::Instance().GetUUID(), uuid);
  EXPECT_EQ(data().GetConfigData().LOGIN_TYPE, kLOGIN_TYPE::Guest);
  EXPECT_TRUE(GameManager::Instance().HasKey<UIConfig>());
}

TEST_F(Settings, TheLanguagePopUpStartsOnTheCurrentLanguageAndChangesNothingOutsideTheLobby) {
  UIConfig* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  const SystemLanguage current = LocalizationSettings::Instance().GetCurrentLanguage();
  settings->OnClickLanguage();
  UILanguagePopUp* popUp = GameManager::Instance().GetObject<UILanguagePopUp>();
  ASSERT_NE(popUp, nullptr);
  ASSERT_EQ(popUp->m_ListToggleButton.size(), SettingsRules::kLANGUAGES.size());
  EXPECT_TRUE(popUp->m_ListToggleButton[SettingsRules::LanguageToggleIndex(current)]->value());

  // Another one with no lobby shown (as during an episode): only the toast.
  const std::size_t other = SettingsRules::LanguageToggleIndex(current) == 0 ? 1 : 0;
  popUp->m_ListToggleButton[other]->SetValue(true);
  EXPECT_EQ(popUp->ChosenLanguage(), SettingsRules::kLANGUAGES[other]);
  popUp->OnTouchConfirm();
  const std::vector<std::string> toasts = ShownToasts();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.front(), Server(UILanguagePopUp::kTEXT_ONLY_IN_LOBBY));
  EXPECT_EQ(LocalizationSettings::Instance().GetCurrentLanguage(), current);
  EXPECT_TRUE(GameManager::Instance().HasKey<UIConfig>());
}

TEST_F(Settings, ASharePostedWithoutThePhotoAppSaysSoAndSendsNothing) {
  UISharing::Open("80201", 80201);
  UISharing* sharing = GameManager::Instance().GetObject<UISharing>();
  ASSERT_NE(sharing, nullptr);
  EXPECT_TRUE(sharing->HasPicture());
  EXPECT_EQ(sharing->IllustIndex(), 80201);
  transport().sent.clear();
  sharing->OnClickInstagram();
  RunFrames(4);
  EXPECT_EQ(ShownToasts(), std::vector<std::string>{Server(UISharing::kTEXT_NO_INSTAGRAM)});
  EXPECT_EQ(UpdatesSent(), 0u);
  EXPECT_TRUE(GameManager::Instance().HasKey<UISharing>()) << "the layer stays open";
  EXPECT_FALSE(sharing->IsPosting());

  // A picture that is not there: the layer opens, but nothing can be posted.
  UISharing::Open("missing", 80299);
  EXPECT_FALSE(sharing->HasPicture());
}

TEST_F(Settings, TheReviewRequestOfTheGamesCompositionRecordsTheAnswer) {
  const StoryScreens screens = GameStoryScreens();
  ASSERT_TRUE(screens.showReviewPopUp);
  screens.showReviewPopUp();
  RunFrames(1);
  // One of the characters asks, in their own words.
  UICharPopUp* ask = nullptr;
  for (UICharPopUp* p : LiveComponents<UICharPopUp>())
    if (p->CacheSceneObject().activeSelf()) ask = p;
  ASSERT_NE(ask, nullptr);
  const std::string asked = ask->m_LabelCharacterText->text();
  EXPECT_TRUE(asked == Server(10019) || asked == Server(10020) || asked == Server(10021) || asked == Server(10022)) << asked;
  EXPECT_EQ(ask->m_LabelUpButton->text(), Server(10023));
  transport().sent.clear();
  ask->OnClickUp();
  RunFrames(4);
  ASSERT_EQ(UpdatesSent(), 1u);
  EXPECT_NE(transport().sent.back().body.find(R"(\"REVIEW_COUNT\":1)"), std::string::npos) << transport().sent.back().body;
}

}  // namespace
