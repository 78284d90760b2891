// Merging the sign-in document and update answers into the player's document.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "framework/PreferenceManager.h"
#include "unit/data/DataFixture.h"

namespace {

using datatest::DataFixture;

// Signs in with one rich document, applies small update answers to it and checks what the player's
// document holds afterwards. Every section has its own merge rule: some overwrite, some append,
// some skip repeats and some are replaced whole, and a null can mean either removal or no change.
// The parameterised tests start each case from this document, so their expected values include
// what it already holds. Other tests cover the stored configuration, the change events, refused
// input and the server data, which is replaced with each answer.
constexpr std::string_view kSignIn = R"({
  "DT": "1703300000000", "CONNECT_COUNT": 3, "NOT_A_FIELD": {"x": 1},
  "ITEM_DATA": {"304": "150", "305": 20, "401": 2},
  "MAIL": {
    "1001": {"TYPE": 1, "MAIL_ID": "1001", "REWARD": [{"ITEM_CODE": 304, "QTY": 5}],
             "LOCALIZATION": {"0": {"LANGUAGE": "Korean", "TITLE": "선물"}, "1": {"LANGUAGE": "English", "TITLE": "Gift"}}},
    "1002": {"TYPE": 2, "MAIL_ID": 1002, "STDT": 100, "EDDT": 200, "OPEN_DT": 5}
  },
  "FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 10, "GIFT_LIST": {"0": 601}}},
  "LOGIN_DATA": {"ATTENDANCE_INDEX": 1000, "ATTENDANCE_COMPLETE_COUNT": 0, "LOGIN_COMPENSATION_DAY": 3},
  "PLAYER_EPISODE_DATA": {"PLAYER_NAME": "Mina", "DIRECTION_INDEX": 1003, "CLEAR_CRITICAL": {"1005": true},
                          "CHOICE_SELECT": [1, 2], "SELECT_DATA": {"1001": {"0": 1, "1": 2}}, "CLEAR_ENDINGS": [3001]},
  "EXPLORE_DATA": {"EXPLORE_REDT": "1703300050000", "IS_EXPLORE": true},
  "ILLUST_DATA": {"02": {"01": "10201"}},
  "TUTORIAL_DATA": [1, 2],
  "PURCHASE": {"314": {"1703300000000": ""}},
  "SHARED_TWITTER": {"1703300000000": 10201},
  "PUZZLE_REWARD": {"401": 1703300000000},
  "LOG": {"USED": "SHOP", "304": {"QTY": -10, "QTY_BEFORE": 160, "QTY_AFTER": 150}, "MAIL": null},
  "PLAYER_SHOP_DATA": {"ignored": true}
})";

class Merge : public DataFixture {
 protected:
  // Type 7 for 401 lets the event test tell a puzzle piece from ordinary goods, and type 5 for 342
  // lets the waiver test show that the table is overruled.
  Merge() {
    PutTable("ITEM", R"([{"INDEX": 304, "TYPE": 1}, {"INDEX": 401, "TYPE": 7}, {"INDEX": 342, "TYPE": 5}])");
    data().Initialization();
  }
};

// Each listed field of the document, as the record writer writes it, equals the expected JSON.
void ExpectFields(const boost::json::object& document, std::string_view expectedText, std::string_view label) {
  const boost::json::object expected = boost::json::parse(expectedText).as_object();
  for (const auto& field : expected) {
    const auto found = document.find(field.key());
    ASSERT_NE(found, document.end()) << label << ": no field " << field.key();
    EXPECT_EQ(found->value(), field.value()) << label << ": " << field.key() << " is " << boost::json::serialize(found->value())
                                             << ", expected " << boost::json::serialize(field.value());
  }
}

TEST_F(Merge, SignInFillsEverySection) {
  SignIn(kSignIn);
  ExpectFields(Document(), R"({
    "DT": 1703300000000, "CONNECT_COUNT": 3, "PLAYER_CLOTHES": 17000,
    "ITEM_DATA": [{"ITEM_CODE": 304, "QTY": 150}, {"ITEM_CODE": 305, "QTY": 20}, {"ITEM_CODE": 401, "QTY": 2}],
    "FAVOR_DATA": [{"GIFT_LIST": [601], "CHAR_CODE": 2, "MIN": 10, "MAX": 0}],
    "LOGIN_DATA": {"ATTENDANCE_INDEX": 1000, "ATTENDANCE_COMPLETE_COUNT": 0, "LOGIN_COMPENSATION_DT": 1,
                   "LOGIN_COMPENSATION_DAY": 3, "LOGIN_COMPENSATION_COUNT": 0},
    "PLAYER_EXPLORE_DATA": {"EXPLORE_COUNT": 0, "EXPLORE_PLACE": 0, "EXPLORE_AD_REDT": 0, "EXPLORE_REDT": 1703300050000, "IS_EXPLORE": true},
    "ILLUST_DATA": [{"CHAR_CODE": 2, "IMAGE": [{"IMAGE_NAME": "10201", "IMAGE_INDEX": "01"}]}],
    "TUTORIAL_DATA": [1, 2], "SHARED_TWITTER": [10201], "SHARED_FACEBOOK": [], "PUZZLE_REWARD": [401],
    "LOG_DATA": {"USED": "SHOP", "ITEM_LOG": {"304": {"QTY": -10, "QTY_AFTER": 150, "QTY_BEFORE": 160}}}
  })",
               "sign-in");
  const UserData& user = *data().GetUserData();
  const PlayerEpisodeData& episode = user.PLAYER_EPISODE_DATA;
  EXPECT_EQ(episode.PLAYER_NAME, "Mina");
  EXPECT_EQ(episode.DIRECTION_INDEX, 1003);
  EXPECT_EQ(episode.CHOICE_SELECT, (std::vector<int>{1, 2}));
  ASSERT_EQ(episode.SAVE_SELECT.size(), 1u);
  EXPECT_EQ(episode.SAVE_SELECT[0].SELECT_INDEX, (std::vector<int>{1, 2}));
  ASSERT_EQ(user.MAIL.size(), 2u);
  EXPECT_EQ(user.MAIL[0].MAIL_ID, 1001);
  ASSERT_EQ(user.MAIL[0].LOCALIZATION.size(), 2u);
  EXPECT_EQ(user.MAIL[0].LOCALIZATION[1].TITLE, "Gift");
  EXPECT_EQ(data().GetShopPurchaseCount(314), 1);
}

TEST_F(Merge, SignInRecordsTheSignInInTheStoredConfiguration) {
  data().LoadDefaultResources();
  EXPECT_TRUE(data().GetConfigData().IS_FIRST_CONNECT);
  // Even an empty document is a valid sign-in, so the configuration must be updated.
  ASSERT_TRUE(data().SetUserData("{}", kLOGIN_TYPE::Google));
  // Loaded afresh through the preference manager, to show that the change was stored and not just
  // made in memory.
  const ConfigData stored = Farlane::PreferenceManager::Instance().Load<ConfigData>();
  EXPECT_FALSE(stored.IS_FIRST_CONNECT);
  EXPECT_EQ(stored.LOGIN_TYPE, kLOGIN_TYPE::Google);
}

TEST_F(Merge, TheConfigurationIsStoredAndADamagedOneGivesDefaults) {
  data().LoadDefaultResources();
  data().GetConfigData().BGM_VOLUMN = 0.5f;
  data().GetConfigData().AGE = 3;
  data().SaveConfigData();
  // Resetting the copy in memory ensures that the values checked below can only come from storage.
  data().GetConfigData() = ConfigData{};
  data().LoadDefaultResources();
  EXPECT_FLOAT_EQ(data().GetConfigData().BGM_VOLUMN, 0.5f);
  EXPECT_EQ(data().GetConfigData().AGE, 3);

  // The text has a string where a number belongs and lacks its closing brace.
  host::Settings::Main().SetString("ConfigData", R"({"BGM_VOLUMN": "loud")");
  data().LoadDefaultResources();
  EXPECT_FLOAT_EQ(data().GetConfigData().BGM_VOLUMN, 1.0f);
  // The 3 still in memory must give way to the default too, so a failed load leaves no mixture of
  // old and default values.
  EXPECT_EQ(data().GetConfigData().AGE, 0);
  EXPECT_TRUE(data().GetConfigData().PUSH);
}

TEST_F(Merge, ASecondSignInReplacesTheWholeDocument) {
  SignIn(kSignIn);
  SignIn(R"({"ITEM_DATA": {"305": 1}})");
  ExpectFields(Document(), R"({"DT": 0, "ITEM_DATA": [{"ITEM_CODE": 305, "QTY": 1}], "MAIL": [], "PUZZLE_REWARD": []})",
               "second sign-in");
  EXPECT_EQ(data().GetShopPurchaseCount(314), 0);
}

// The name becomes part of the test name, so it has to be unique in the table and use only
// characters that GoogleTest accepts there.
struct UpdateCase {
  const char* name;
  const char* answer;
  const char* expected;  // fields of the document after the answer
};

// Merge already derives from testing::Test, so only the parameter interface is added.
class MergeUpdate : public Merge, public testing::WithParamInterface<UpdateCase> {};

TEST_P(MergeUpdate, AppliesTheAnswer) {
  SignIn(kSignIn);
  Update(GetParam().answer);
  ExpectFields(Document(), GetParam().expected, GetParam().name);
}

const UpdateCase kUpdates[] = {
    {"ItemQuantityIsAbsolute", R"({"ITEM_DATA": {"304": "99"}})",
     R"({"ITEM_DATA": [{"ITEM_CODE": 304, "QTY": 99}, {"ITEM_CODE": 305, "QTY": 20}, {"ITEM_CODE": 401, "QTY": 2}]})"},
    {"NewItemGoesLast", R"({"ITEM_DATA": {"302": 3}})",
     R"({"ITEM_DATA": [{"ITEM_CODE": 304, "QTY": 150}, {"ITEM_CODE": 305, "QTY": 20}, {"ITEM_CODE": 401, "QTY": 2}, {"ITEM_CODE": 302, "QTY": 3}]})"},
    {"BadItemMembersAreSkipped", R"({"ITEM_DATA": {"abc": 1, "305": "many", "303": 4}})",
     R"({"ITEM_DATA": [{"ITEM_CODE": 304, "QTY": 150}, {"ITEM_CODE": 305, "QTY": 20}, {"ITEM_CODE": 401, "QTY": 2}, {"ITEM_CODE": 303, "QTY": 4}]})"},
    {"FavorNullChangesNothing", R"({"FAVOR_DATA": null})",
     R"({"FAVOR_DATA": [{"GIFT_LIST": [601], "CHAR_CODE": 2, "MIN": 10, "MAX": 0}]})"},
    {"FavorGiftsAreNotRepeated", R"({"FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 15, "GIFT_LIST": {"1": 601, "2": 602}}}})",
     R"({"FAVOR_DATA": [{"GIFT_LIST": [601, 602], "CHAR_CODE": 2, "MIN": 15, "MAX": 0}]})"},
    {"FavorWithoutMinIsZero", R"({"FAVOR_DATA": {"2": {"CHAR_CODE": 2}}})",
     R"({"FAVOR_DATA": [{"GIFT_LIST": [601], "CHAR_CODE": 2, "MIN": 0, "MAX": 0}]})"},
    {"FavorOfANewCharacterIsAppended", R"({"FAVOR_DATA": {"3": {"CHAR_CODE": 3, "MIN": "4", "GIFT_LIST": [603]}, "4": null}})",
     R"({"FAVOR_DATA": [{"GIFT_LIST": [601], "CHAR_CODE": 2, "MIN": 10, "MAX": 0}, {"GIFT_LIST": [603], "CHAR_CODE": 3, "MIN": 4, "MAX": 0}]})"},
    {"LoginIsReplacedWhole", R"({"LOGIN_DATA": {"ATTENDANCE_INDEX": 1001}})",
     R"({"LOGIN_DATA": {"ATTENDANCE_INDEX": 1001, "ATTENDANCE_COMPLETE_COUNT": -1, "LOGIN_COMPENSATION_DT": 1,
                        "LOGIN_COMPENSATION_DAY": 0, "LOGIN_COMPENSATION_COUNT": 0}})"},
    {"ExploreOverwritesWhatItHolds", R"({"EXPLORE_DATA": {"IS_EXPLORE": false, "EXPLORE_PLACE": 3102, "IS_AD_VIEW": false}})",
     R"({"PLAYER_EXPLORE_DATA": {"EXPLORE_COUNT": 0, "EXPLORE_PLACE": 3102, "EXPLORE_AD_REDT": 0, "EXPLORE_REDT": 1703300050000, "IS_EXPLORE": false}})"},
    {"RouletteOverwritesWhatItHolds", R"({"PLAYER_ROULETTE_DATA": {"ADVERTISE_COUNT": "2"}})",
     R"({"PLAYER_ROULETTE_DATA": {"ADVERTISE_COUNT": 2, "ADVERTISE_LAST_ENDTIME": 0}})"},
    {"IllustJoinsTheEntryOfItsCharacter", R"({"ILLUST_DATA": {"2": {"02": "10202", "01": "10201"}}})",
     R"({"ILLUST_DATA": [{"CHAR_CODE": 2, "IMAGE": [{"IMAGE_NAME": "10201", "IMAGE_INDEX": "01"}, {"IMAGE_NAME": "10202", "IMAGE_INDEX": "02"}]}]})"},
    {"IllustOfANewCharacterIsAppended", R"({"ILLUST_DATA": {"03": {"03": "10303"}}})",
     R"({"ILLUST_DATA": [{"CHAR_CODE": 2, "IMAGE": [{"IMAGE_NAME": "10201", "IMAGE_INDEX": "01"}]},
                         {"CHAR_CODE": 3, "IMAGE": [{"IMAGE_NAME": "10303", "IMAGE_INDEX": "03"}]}]})"},
    {"TutorialKindsAreNotRepeated", R"({"TUTORIAL_DATA": {"0": 2, "1": "3"}})", R"({"TUTORIAL_DATA": [1, 2, 3]})"},
    {"SharedKeepsRepeats", R"({"SHARED_TWITTER": {"1703300000001": "10201"}, "SHARED_FACEBOOK": [10301]})",
     R"({"SHARED_TWITTER": [10201, 10201], "SHARED_FACEBOOK": [10301], "SHARED_INSTAGRAM": []})"},
    {"LogIsReplaced",
     R"({"LOG": {"USED": "GIFT", "601": {"QTY": -1, "QTY_BEFORE": 1, "QTY_AFTER": 0}, "304": null, "MAIL": {"0": {"MAIL_ID": "1"}}}})",
     R"({"LOG_DATA": {"USED": "GIFT", "ITEM_LOG": {"601": {"QTY": -1, "QTY_AFTER": 0, "QTY_BEFORE": 1}}}})"},
    {"PuzzleRewardsKeepRepeats", R"({"PUZZLE_REWARD": {"401": 5, "430": 6}})", R"({"PUZZLE_REWARD": [401, 401, 430]})"},
    {"ScalarsAreOverwritten", R"({"DT": "1703300099999", "PLAYER_CLOTHES": 17002, "PLAYER_CLOTHES_DATA": {"x": 1}})",
     R"({"DT": 1703300099999, "PLAYER_CLOTHES": 17002, "CONNECT_COUNT": 3})"},
    {"AbsentSectionsChangeNothing", R"({})",
     R"({"TUTORIAL_DATA": [1, 2], "SHARED_TWITTER": [10201], "PUZZLE_REWARD": [401],
         "LOG_DATA": {"USED": "SHOP", "ITEM_LOG": {"304": {"QTY": -10, "QTY_AFTER": 150, "QTY_BEFORE": 160}}}})"},
};

INSTANTIATE_TEST_SUITE_P(Sections, MergeUpdate, testing::ValuesIn(kUpdates),
                         [](const testing::TestParamInfo<UpdateCase>& param) { return std::string(param.param.name); });

// Each case spells out the whole expected state of these lists, so a key that disturbs a
// neighbouring one is caught as well.
struct EpisodeCase {
  const char* name;
  const char* section;
  std::vector<int> choices;
  std::vector<std::pair<int, bool>> critical;
  std::vector<std::pair<int, std::vector<int>>> saved;
  std::vector<int> endings;
  int lastIndex;
};

class MergeEpisode : public Merge, public testing::WithParamInterface<EpisodeCase> {};

TEST_P(MergeEpisode, FollowsTheRulesOfEachKey) {
  SignIn(kSignIn);
  Update(std::string(R"({"PLAYER_EPISODE_DATA": )") + GetParam().section + "}");
  const PlayerEpisodeData& episode = data().GetUserData()->PLAYER_EPISODE_DATA;
  EXPECT_EQ(episode.CHOICE_SELECT, GetParam().choices);
  // Copied into a vector of pairs so that it can be compared with the table, and printed when it
  // differs.
  std::vector<std::pair<int, bool>> critical(episode.CLEAR_CRITICAL.begin(), episode.CLEAR_CRITICAL.end());
  EXPECT_EQ(critical, GetParam().critical);
  std::vector<std::pair<int, std::vector<int>>> saved;
  // The order of the saved episodes is compared too, not just their contents.
  for (const SaveSelect& s : episode.SAVE_SELECT) saved.emplace_back(s.DIRECTION_INDEX, s.SELECT_INDEX);
  EXPECT_EQ(saved, GetParam().saved);
  EXPECT_EQ(episode.CLEAR_ENDINGS, GetParam().endings);
  EXPECT_EQ(episode.LAST_INDEX, GetParam().lastIndex);
  // No case sends a name, so the one from the sign-in must survive every partial section.
  EXPECT_EQ(episode.PLAYER_NAME, "Mina");
}

const EpisodeCase kEpisodes[] = {
    {"ChoicesNullEmpties", R"({"CHOICE_SELECT": null})", {}, {{1005, true}}, {{1001, {1, 2}}}, {3001}, 0},
    {"ChoicesAppend", R"({"CHOICE_SELECT": {"3": 2}})", {1, 2, 2}, {{1005, true}}, {{1001, {1, 2}}}, {3001}, 0},
    {"NullThenAppendInOneSection",
     R"({"CHOICE_SELECT": null, "CLEAR_ENDINGS": [3002]})",
     {},
     {{1005, true}},
     {{1001, {1, 2}}},
     {3001, 3002},
     0},
    {"CriticalNeverChangesAnEntry",
     R"({"CLEAR_CRITICAL": {"1005": false, "1010": false}})",
     {1, 2},
     {{1005, true}, {1010, false}},
     {{1001, {1, 2}}},
     {3001},
     0},
    {"CriticalNullClears", R"({"CLEAR_CRITICAL": null})", {1, 2}, {}, {{1001, {1, 2}}}, {3001}, 0},
    {"SavedChoicesReplaceTheEpisodesOwn",
     R"({"SELECT_DATA": {"1002": [2], "1001": {"0": "3"}}})",
     {1, 2},
     {{1005, true}},
     {{1002, {2}}, {1001, {3}}},
     {3001},
     0},
    {"ScalarsFromText", R"({"LAST_INDEX": "12", "REWARD_COUNT": 2})", {1, 2}, {{1005, true}}, {{1001, {1, 2}}}, {3001}, 12},
};

INSTANTIATE_TEST_SUITE_P(Episode, MergeEpisode, testing::ValuesIn(kEpisodes),
                         [](const testing::TestParamInfo<EpisodeCase>& param) { return std::string(param.param.name); });

TEST_F(Merge, MailNullRemovesNewMailAppendsExistingMailIsOverwritten) {
  SignIn(kSignIn);
  // One answer carries all three operations: the null removes 1001, the partial entry changes 1002
  // and the unknown key adds a mail.
  Update(R"({"MAIL": {
    "1001": null,
    "1002": {"OPEN_DT": "77"},
    "1703300000500": {"TYPE": 1, "MAIL_ID": "1703300000500", "STDT": "1703300000500",
                      "LOCALIZATION": {"0": {"LANGUAGE": "Korean", "TITLE": "보상"}, "1": {"LANGUAGE": "English", "TITLE": "Reward"}}}
  }})");
  const std::vector<MailData>& mails = data().GetMailDatas();
  ASSERT_EQ(mails.size(), 2u);
  // With 1001 gone, 1002 moves up to the first place, and the new mail follows it.
  EXPECT_EQ(mails[0].MAIL_ID, 1002);
  EXPECT_EQ(mails[0].OPEN_DT, 77);
  // STDT was not in the answer, so the value from the sign-in has to stay; an existing mail is
  // merged field by field and not rebuilt.
  EXPECT_EQ(mails[0].STDT, 100);
  EXPECT_EQ(mails[1].MAIL_ID, 1703300000500);
  ASSERT_EQ(mails[1].LOCALIZATION.size(), 2u);
  EXPECT_EQ(mails[1].LOCALIZATION[0].LANGUAGE, "Korean");
  EXPECT_EQ(mails[1].LOCALIZATION[1].TITLE, "Reward");
}

TEST_F(Merge, EventsTellTheScreensWhatChanged) {
  SignIn(kSignIn);
  // The counters are cumulative, so each check below states the totals so far and also shows which
  // events stayed silent.
  int mail = 0, items = 0, profile = 0;
  // The handlers are added after the sign-in, so that whatever it raises is not counted.
  data().OnMailChanged.Add([&] { ++mail; });
  data().OnItemsChanged.Add([&] { ++items; });
  data().OnProfileNewMark.Add([&] { ++profile; });

  // 304 is ordinary goods, so only the item event fires.
  Update(R"({"ITEM_DATA": {"304": 1}})");
  EXPECT_EQ(std::tie(mail, items, profile), std::make_tuple(0, 1, 0));
  // 401 is a type 7 item in the table, so the profile mark is raised along with the item event.
  Update(R"({"ITEM_DATA": {"401": 3}})");
  EXPECT_EQ(std::tie(mail, items, profile), std::make_tuple(0, 2, 1));
  // The presence of the section is enough to raise the mail event, even when it contains no mail.
  Update(R"({"MAIL": {}})");
  EXPECT_EQ(std::tie(mail, items, profile), std::make_tuple(1, 2, 1));
  // A new illustration raises the profile mark, but it is not an item change.
  Update(R"({"ILLUST_DATA": {"2": {"03": "10203"}}})");
  EXPECT_EQ(std::tie(mail, items, profile), std::make_tuple(1, 2, 2));
  // A scalar such as DT concerns none of the three events.
  Update(R"({"DT": 5})");
  EXPECT_EQ(std::tie(mail, items, profile), std::make_tuple(1, 2, 2));
}

TEST_F(Merge, TheAdvertisementWaiverFollowsItem342) {
  std::vector<bool> told;
  const auto token = DataManager::OnAdvertiseWaiverChanged.Add([&](bool on) { told.push_back(on); });
  SignIn(R"({"ITEM_DATA": {"342": 1}})");
  EXPECT_TRUE(data().IsAdvertiseWaived());
  SignIn(R"({"ITEM_DATA": {"304": 1}})");
  EXPECT_FALSE(data().IsAdvertiseWaived());
  Update(R"({"ITEM_DATA": {"342": 1}})");
  EXPECT_TRUE(data().IsAdvertiseWaived());
  EXPECT_EQ(told.back(), true);
  Update(R"({"ITEM_DATA": {"342": 0}})");
  EXPECT_FALSE(data().IsAdvertiseWaived()) << "an answer that takes the item away takes the waiver away";
  EXPECT_EQ(data().GetItemType(342), 1) << "the waiver is goods whatever the table says";
  DataManager::OnAdvertiseWaiverChanged.Remove(token);
}

TEST_F(Merge, APurchaseEchoedByTheServerCountsOnce) {
  SignIn(kSignIn);
  // Records the purchase locally first, as happens before the server's answer arrives.
  data().AddShopPurchaseTime(315, 1703300000900);
  // The echo carries the same product and time, and the time identifies a purchase, so the count
  // stays at 1.
  Update(R"({"PURCHASE": {"315": {"1703300000900": ""}}})");
  EXPECT_EQ(data().GetShopPurchaseCount(315), 1);
  // A different time is a different purchase, which brings the count to 2.
  Update(R"({"PURCHASE": {"315": {"1703300000950": "order-7"}}})");
  EXPECT_EQ(data().GetShopPurchaseCount(315), 2);
}

TEST_F(Merge, AnswersBeforeSignInOrNotObjectsChangeNothing) {
  frametest::LogCapture log;
  // An update has nothing to merge into before sign-in; it must fail without creating a document.
  EXPECT_FALSE(data().UpdateUserData(R"({"ITEM_DATA": {"304": 1}})"));
  EXPECT_EQ(data().GetUserData(), nullptr);
  // Valid JSON, but an array and not an object. The next call covers text that breaks off in the
  // middle.
  EXPECT_FALSE(data().SetUserData("[1, 2]", kLOGIN_TYPE::Guest));
  EXPECT_FALSE(data().SetUserData("{\"DT\": ", kLOGIN_TYPE::Guest));
  EXPECT_EQ(data().GetUserData(), nullptr);
  // The message has to name the document it was reading, so that the log shows which answer was
  // bad.
  EXPECT_TRUE(log.Has(spdlog::level::err, {"sign-in data", "not JSON"})) << log.Dump();
}

TEST_F(Merge, ServerDataReadsThisPlatformsVersionsAndTheNoticesOfTheLanguage) {
  const std::string answer =
      R"({"DT": "1703300000000", "ACTIVE_USER_TACKING": true, "APP_EVENT_TICK": 30,
    "PLATFORM": {"IOS": {"ESSENTIAL_VERSION": 99}, "AOS": {"ESSENTIAL_VERSION": 80, "REVIEW_VERSION": 84, "URL": "https://store.example/app",
                 "VERSION": {"b": {"VERSION_CODE": 83, "BUNDLE_VERSION": 7}, "a": {"VERSION_CODE": 82, "BUNDLE_VERSION": 6}}}},
    "MINIGAME_DATA": {"TOUCH_COUNT": 50},
    "NOTICE": {")" +
      Language() +
      R"(": [{"IMAGE_PATH": "notice_1", "ORDER_BY_ASC": 1}, {"IMAGE_PATH": "notice_2"}], "Elsewhere": [{"IMAGE_PATH": "x"}]}})";
  ASSERT_TRUE(data().SetServerData(answer));
  const ServerData& server = *data().GetServerData();
  EXPECT_EQ(server.DT, 1703300000000);
  EXPECT_TRUE(server.ACTIVE_USER_TACKING);
  EXPECT_EQ(server.PLATFORM_DATA.ESSENTIAL_VERSION, 80);
  ASSERT_EQ(server.PLATFORM_DATA.VERSION.size(), 2u);
  EXPECT_EQ(server.PLATFORM_DATA.VERSION[0].BUNDLE_VERSION, 7);
  EXPECT_EQ(server.PLATFORM_DATA.VERSION[1].VERSION_CODE, 82);
  EXPECT_EQ(server.MINIGAME_DATA.TOUCH_COUNT, 50);
  ASSERT_EQ(server.NOTICE.size(), 2u);
  EXPECT_EQ(server.NOTICE[1].IMAGE_PATH, "notice_2");

  ASSERT_TRUE(data().SetServerData(R"({"DT": 5})"));
  EXPECT_EQ(data().GetServerData()->PLATFORM_DATA.ESSENTIAL_VERSION, 0);
  EXPECT_TRUE(data().GetServerData()->NOTICE.empty());
}

TEST_F(Merge, VersionRules) {
  struct Case {
    int essential;
    int review;
    bool isReview;
    bool isOld;
  };
  const Case cases[] = {{0, 0, false, false}, {84, 0, false, true}, {83, 0, false, false}, {84, 83, true, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(data().SetServerData(
        fmt::format(R"({{"PLATFORM": {{"AOS": {{"ESSENTIAL_VERSION": {}, "REVIEW_VERSION": {}}}}}}})", c.essential, c.review)));
    EXPECT_EQ(data().IsReviewVersion(), c.isReview) << c.essential << "/" << c.review;
    EXPECT_EQ(data().IsOldVersion(), c.isOld) << c.essential << "/" << c.review;
  }
}

}  // namespace
