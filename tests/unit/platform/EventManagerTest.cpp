// App events against the social SDK's stand-in: the user type and first play date, the common
// parameters of the journey events, the one-per-second pacing, the events on focus loss and
// the play time kept in the stored settings.
#include <cstdlib>
#include <sstream>

#include "data/DataManager.h"
#include "framework/PreferenceManager.h"
#include "framework/ResourceManager.h"
#include "platform/EventManager.h"
#include "platform/FacebookManager.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/MainThreadQueue.h"
#include "platform/standin/SignInSocialStandIn.h"
#include "unit/framework/FrameFixture.h"

namespace {

constexpr std::int64_t kNow = 1772379000000;  // 2026-03-01 15:30 UTC, 2026-03-02 00:30 in Seoul
constexpr std::int64_t kHourMs = 3'600'000;

class EventManagerTest : public frametest::FrameFixture {
 protected:
  EventManagerTest() {
    const char* zone = std::getenv("TZ");
    if (zone) m_PreviousZone = zone;
    setenv("TZ", "Asia/Seoul", 1);
    std::string error;
    EXPECT_TRUE(host::Files::Configure(m_Data.path(), m_Data.path() / "persistent", &error)) << error;
    standin::MainThreadQueue::Main().Clear();
    boost::json::object sections;
    sections["social"] = boost::json::object{{"app_id", "test-app"}, {"init_latency_s", 0}};
    PlatformSettings::OverrideForTests(sections);
    standin::SignInSocialStandIn::Main().Reset();
    Farlane::ResourceManager::Instance().Initialization("Assets/Bundle/", false);
    PutResource("Scripts/DIRECTION_SEQ.json",
                std::string_view(
                    R"([{"INDEX": 1000, "DIRECTION_FILE": "EP_PROLOGUE_1"}, {"INDEX": 1003, "DIRECTION_FILE": "EP_MAIN_3"}])"));
    InitGame();
  }
  ~EventManagerTest() override {
    EventManager::SetPlayingEpisodeSource({});
    standin::MainThreadQueue::Main().Clear();
    PlatformSettings::ClearOverrideForTests();
    standin::SignInSocialStandIn::Main().Reset();
    if (m_PreviousZone)
      setenv("TZ", m_PreviousZone->c_str(), 1);
    else
      unsetenv("TZ");
  }

  static void ServerData(int appEventTick) {
    ASSERT_TRUE(DataManager::Instance().SetServerData(fmt::format(R"({{"DT": {}, "APP_EVENT_TICK": {}}})", kNow, appEventTick)));
  }
  // Starts the social SDK so that app events reach its log.
  void StartSocialSdk() {
    FacebookManager::Instance().Initialization("test-app");
    for (int i = 0; i < 5 && !FacebookManager::Instance().IsInitialized(); ++i) Frame(0.01f);
    ASSERT_TRUE(FacebookManager::Instance().IsInitialized());
  }
  void Frame(float dt, std::optional<bool> focus = std::nullopt) {
    standin::MainThreadQueue::Main().Pump();
    if (focus) world.input().focusChanges = {*focus};
    m_Clock += dt;
    world.Frame(dt, m_Clock);
    world.input().BeginFrame();
  }
  // The app events the SDK sent, without its own activation event.
  std::vector<boost::json::object> SentEvents() const {
    std::vector<boost::json::object> events;
    const std::optional<std::string> text = host::Files::ReadFile(host::Files::PersistentDir() / "social_events.jsonl", nullptr);
    std::istringstream lines(text.value_or(""));
    for (std::string line; std::getline(lines, line);) {
      boost::json::object event = boost::json::parse(line).as_object();
      if (event.at("name") != "fb_mobile_activate_app") events.push_back(std::move(event));
    }
    return events;
  }
  static std::string Param(const boost::json::object& event, std::string_view key) {
    const boost::json::value* v = event.at("params").as_object().if_contains(key);
    return v ? std::string(v->as_string()) : std::string("<absent>");
  }
  static std::string Name(const boost::json::object& event) { return std::string(event.at("name").as_string()); }

  testsupport::TempFolder m_Data;
  std::optional<std::string> m_PreviousZone;
  double m_Clock = 0;
};

TEST_F(EventManagerTest, FirstPlayIsStoredAndTheUserTurnsNormalAfterADay) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    const char* userType;
    int firstPlay;
  };
  // The user type follows elapsed time and the date follows the Seoul calendar. 23 hours before
  // 00:30 on 2 March is 01:30 on 1 March: the date is already the day before, yet the user is
  // still new. 86,399,000 ms is 23:59:59, the last second before the change, and exactly 24 hours
  // already counts as normal.
  const std::vector<Case> cases = {
      {"first run", std::nullopt, "new", 20260302},
      {"23 hours later", std::to_string(kNow - 23 * kHourMs), "new", 20260301},
      {"a second short of a day", std::to_string(kNow - 86'399'000), "new", 20260301},
      {"24 hours later", std::to_string(kNow - 24 * kHourMs), "normal", 20260301},
      {"a week later", std::to_string(kNow - 7 * 24 * kHourMs), "normal", 20260223},
      {"damaged", std::string("yesterday"), "new", 20260302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerData(0);
    host::Settings::Main().Close();
    if (c.stored) Farlane::PreferenceManager::Instance().SaveString("FirstPlayTime", *c.stored);
    EventManager& events = EventManager::Instance();
    events.Initialization();
    EXPECT_EQ(events.UserType(), c.userType);
    EXPECT_EQ(events.FirstPlay(), c.firstPlay);
    const std::string stored = Farlane::PreferenceManager::Instance().LoadString("FirstPlayTime");
    // stoll throws on text that is not a number, so the damaged row gets past this line only if
    // the value was replaced.
    const std::int64_t storedMs = std::stoll(stored);
    if (!c.stored || c.stored == "yesterday")
      EXPECT_NEAR(double(storedMs), double(kNow), 5000.0) << "the first play starts now";
    else
      EXPECT_EQ(stored, *c.stored) << "the first play is kept";
    // The manager is a singleton, so it is disposed for the next row to read the stored value
    // afresh.
    events.DisposeObject();
  }
}

TEST_F(EventManagerTest, AShortPlayLeavesTheJourneyEventsWithTheirCommonParameters) {
  StartSocialSdk();
  ServerData(0);
  ASSERT_TRUE(DataManager::Instance().SetUserData(
      R"({"ITEM_DATA": {"305": 120, "304": 7, "302": 3, "303": 1},
          "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003, "CLEAR_ENDINGS": [3002, 3005]}})",
      kLOGIN_TYPE::Google));
  EventManager& events = EventManager::Instance();
  events.Initialization();
  events.UserLoginStep("login");
  events.EpisodeStart("EP_MAIN_3");
  events.UseGoods("RUBY", "dialog_action");
  events.ClickButton("episode");
  events.EpisodeEnd("EP_MAIN_3", "clear", "all");
  events.EndingStart("froy");

  const std::vector<boost::json::object> sent = SentEvents();
  std::vector<std::string> names;
  for (const auto& e : sent) names.push_back(Name(e));
  ASSERT_EQ(names, (std::vector<std::string>{"User_login_step", "Episode_start", "Use_goods", "Click_button", "Episode_end",
                                             "Ending_start"}));
  for (const auto& e : sent) {
    SCOPED_TRACE(Name(e));
    EXPECT_EQ(Param(e, "user_type"), "new");
    EXPECT_EQ(Param(e, "saw_normal_ending"), "no");
    EXPECT_EQ(Param(e, "saw_proy_ending"), "yes");
    EXPECT_EQ(Param(e, "saw_gon_ending"), "no");
    EXPECT_EQ(Param(e, "saw_mowan_ending"), "no");
    EXPECT_EQ(Param(e, "saw_aaron_ending"), "yes");
    EXPECT_EQ(Param(e, "have_Gold"), "120");
    EXPECT_EQ(Param(e, "have_ruby"), "7");
    EXPECT_EQ(Param(e, "have_hint"), "3");
    EXPECT_EQ(Param(e, "have_ticket"), "1");
    EXPECT_EQ(Param(e, "have_dress"), "0");
    EXPECT_EQ(Param(e, "login_type"), "Google");
    const bool located = Name(e) == "User_login_step" || Name(e) == "Use_goods" || Name(e) == "Click_button";
    EXPECT_EQ(Param(e, "episode_location"), located ? "EP_MAIN_3" : "<absent>");
  }
  EXPECT_EQ(Param(sent[0], "step"), "login");
  EXPECT_EQ(Param(sent[1], "episode_number"), "EP_MAIN_3");
  EXPECT_EQ(Param(sent[2], "goods_type"), "RUBY");
  EXPECT_EQ(Param(sent[2], "use_ruby_type"), "dialog_action");
  EXPECT_EQ(Param(sent[3], "button_type"), "episode");
  EXPECT_EQ(Param(sent[4], "end_type"), "clear");
  EXPECT_EQ(Param(sent[4], "episode_quit_location"), "all");
  EXPECT_EQ(Param(sent[5], "ending_type"), "froy");
  EXPECT_EQ(Param(sent[5], "first_play"), "20260302");
  EXPECT_EQ(Param(sent[5], "now_play"), "20260302");
  EXPECT_EQ(Param(sent[5], "all_play_time"), "0");
}

TEST_F(EventManagerTest, WithoutAPlayerDocumentTheLoginStepHasNoEpisodeLocation) {
  StartSocialSdk();
  EventManager& events = EventManager::Instance();
  events.Initialization();
  events.UserLoginStep("ci");
  const std::vector<boost::json::object> sent = SentEvents();
  ASSERT_EQ(sent.size(), 1u) << "no server data: sent at once";
  EXPECT_EQ(Param(sent[0], "episode_location"), "<absent>");
  EXPECT_EQ(Param(sent[0], "login_type"), "None");
}

TEST_F(EventManagerTest, WithTheServerPacingEventsRaisedTogetherLeaveOnePerSecond) {
  StartSocialSdk();
  ServerData(1);
  EventManager& events = EventManager::Instance();
  events.Initialization();
  for (int i = 0; i < 5; ++i) events.ClickButton(fmt::format("button{}", i));
  EXPECT_TRUE(SentEvents().empty());
  // 24 frames of 0.25 s make six seconds. The integer division gives the expected count: 0 after
  // three quarters, 1 after four, 5 after twenty, and min holds it there once the queue is empty.
  for (int quarter = 1; quarter <= 24; ++quarter) {
    Frame(0.25f);
    ASSERT_EQ(SentEvents().size(), std::min(5, quarter / 4)) << "after " << quarter * 0.25 << " s";
  }
  const std::vector<boost::json::object> sent = SentEvents();
  // The events leave in the order in which they were raised.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Param(sent[std::size_t(i)], "button_type"), fmt::format("button{}", i));

  Frame(3.f);  // an idle queue does not save up time
  events.ClickButton("late");
  // Had the three idle seconds been credited, the event would be out by now; it needs the full
  // second and leaves with the next half.
  Frame(0.5f);
  EXPECT_EQ(SentEvents().size(), 5u);
  Frame(0.5f);
  EXPECT_EQ(SentEvents().size(), 6u);
}

TEST_F(EventManagerTest, LeavingTheGameAddsTheWholeMinutesPlayed) {
  struct Case {
    const char* name;
    int storedBefore;
    int secondsPlayed;
    int storedAfter;
  };
  // Only whole minutes are added: 150 s gives 2 and 59 s gives 0, while 125 s adds 2 to the stored
  // 5.
  for (const Case& c : {Case{"150 s", 0, 150, 2}, Case{"59 s", 0, 59, 0}, Case{"on top of 5", 5, 125, 7}}) {
    SCOPED_TRACE(c.name);
    Farlane::PreferenceManager::Instance().SaveInt(EventManager::kTIME::PlayTime, c.storedBefore);
    EventManager& events = EventManager::Instance();
    events.Initialization();
    Frame(0.f, true);  // coming back clears the frame's counter
    for (int s = 0; s < c.secondsPlayed; ++s) Frame(1.f);
    // Losing focus is what writes the play time. The frame has no length, so it adds nothing to
    // the seconds counted.
    Frame(0.f, false);
    EXPECT_EQ(Farlane::PreferenceManager::Instance().LoadInt(EventManager::kTIME::PlayTime), c.storedAfter);
    events.DisposeObject();
  }
}

TEST_F(EventManagerTest, PlayTimeIsTheStoredOneOrElseThisSessions) {
  EventManager& events = EventManager::Instance();
  events.Initialization();
  Frame(0.f, true);
  for (int s = 0; s < 130; ++s) Frame(1.f);
  // Nothing is stored yet, so the 130 s of this session count as 2 whole minutes.
  EXPECT_EQ(events.GetPlayTime(), 2);
  Farlane::PreferenceManager::Instance().SaveInt(EventManager::kTIME::PlayTime, 40);
  // The stored value replaces the session's time; a sum of the two would give 42.
  EXPECT_EQ(events.GetPlayTime(), 40);
}

TEST_F(EventManagerTest, LosingFocusDuringAnEpisodeReportsItsEnd) {
  StartSocialSdk();
  EventManager& events = EventManager::Instance();
  events.Initialization();
  events.Initialization();  // a second sign-in listens no twice
  Frame(0.f, false);
  EXPECT_TRUE(SentEvents().empty()) << "no episode plays";

  // From here on an episode counts as playing, at position 42, which comes back as text in
  // episode_quit_location.
  EventManager::SetPlayingEpisodeSource([] { return EventManager::PlayingEpisode{"EP_MAIN_3", 42}; });
  Frame(0.f, true);
  EXPECT_TRUE(SentEvents().empty()) << "gaining focus reports nothing";
  Frame(0.f, false);
  const std::vector<boost::json::object> sent = SentEvents();
  // Exactly one event, since a second listener from the repeated Initialization would have
  // reported the end twice.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Name(sent[0]), "Episode_end");
  EXPECT_EQ(Param(sent[0], "episode_number"), "EP_MAIN_3");
  EXPECT_EQ(Param(sent[0], "end_type"), "back_ground");
  EXPECT_EQ(Param(sent[0], "episode_quit_location"), "42");
}

}  // namespace
