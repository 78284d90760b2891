// The game's rules on the server: the packets the game sends for each request pass, and forged
// packets of the same requests are refused with nothing stored.

#include "server/functions/ContentTables.h"
#include "server/functions/EconomyGate.h"
#include "server/functions/GameFunctions.h"
#include "server/functions/PacketCheck.h"
#include "server/functions/PlayerDocument.h"
#include "server/functions/ServerDataFile.h"
#include "server/functions/ServiceReports.h"
#include "server/store/Store.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <zip.h>
#include <boost/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace server {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

constexpr std::int64_t kNow = 1'718'000'000'000;
constexpr std::int64_t kMinute = 60'000;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's tables packed as the content packer does: one zip entry per file, lower-case.
void WriteScriptsBundle(const fs::path& bundle, const std::map<std::string, std::string>& replaced = {}) {
  fs::create_directories(bundle.parent_path());
  int error = 0;
  zip_t* zip = zip_open(bundle.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  std::vector<std::string> texts;
  texts.reserve(64);
  const fs::path scripts = fs::path(GLIMMERHAVEN_GAME_TABLES_DIR) / "Scripts";
  for (const auto& entry : fs::recursive_directory_iterator(scripts)) {
    if (entry.path().extension() != ".json") continue;
    std::string name = entry.path().lexically_relative(scripts).generic_string();
    texts.push_back(replaced.contains(name) ? replaced.at(name) : ReadAll(entry.path()));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    zip_source_t* source = zip_source_buffer(zip, texts.back().data(), texts.back().size(), 0);
    ASSERT_GE(zip_file_add(zip, ("scripts/" + name).c_str(), source, ZIP_FL_OVERWRITE), 0);
  }
  ASSERT_EQ(zip_close(zip), 0);
}

json::object Object(std::string_view text) { return json::parse(text).as_object(); }

void Merge(json::object& into, const json::object& from) {
  for (const auto& member : from) {
    json::value* existing = into.if_contains(member.key());
    if (existing != nullptr && existing->is_object() && member.value().is_object()) {
      Merge(existing->as_object(), member.value().as_object());
    } else {
      into[member.key()] = member.value();
    }
  }
}

// One item change as the game logs it: the count before, the change, the count after.
struct Change {
  int code;
  std::int64_t before;
  std::int64_t qty;
};

// Adds ITEM_DATA and its LOG to a packet, as the game's item payment builds them.
std::string WithItems(std::string_view packet, std::string_view reason, std::vector<Change> changes) {
  json::object built = Object(packet);
  json::object items;
  json::object log{{"USED", reason}};
  for (const Change& change : changes) {
    const std::string code = std::to_string(change.code);
    items[code] = change.before + change.qty;
    log[code] = json::object{{"QTY", change.qty}, {"QTY_BEFORE", change.before}, {"QTY_AFTER", change.before + change.qty}};
  }
  built["ITEM_DATA"] = std::move(items);
  built["LOG"] = std::move(log);
  return json::serialize(built);
}

class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/economy-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    WriteScriptsBundle(folder_ / "cdn" / "AOS" / "1" / "scripts");
    store_ = OpenStore("sqlite:" + (folder_ / "store.sqlite").string());
    auto library = std::make_unique<ContentLibrary>(folder_ / "cdn", [] { return std::optional<int>(); });
    gate_ = std::make_unique<EconomyGate>(std::move(library), EconomyLimits{}, metrics_.refusals);
    functions_ = std::make_unique<GameFunctions>(
        *store_, server_data_, metrics_, [this] { return now_; }, gate_.get());
  }
  void TearDown() override {
    functions_.reset();
    store_.reset();
    fs::remove_all(folder_);
  }

  // A new player signed in, whose document then holds `given` on top of a new one's.
  std::string Player(std::string_view given) {
    const std::string uid = "player" + std::to_string(++players_);
    EXPECT_TRUE(store_->CreateUser(uid));
    functions_->Call("onGetAll", uid, *store_->TokenGeneration(uid),
                     json::object{{"UUID", uid}, {"LOCAL_DT", std::to_string(now_)}});
    store_->EditUser(uid, [&](UserRecord& record) {
      Merge(*record.document, Object(given));
      return UserChange{true, {}};
    });
    return uid;
  }

  std::int64_t Update(const std::string& uid, const std::string& packet) {
    const json::object document = *store_->ReadDocument(uid);
    json::object answer =
        functions_->Call("onUpdateUserData", uid, *store_->TokenGeneration(uid),
                         json::object{{"UUID", uid}, {"DT", std::to_string(document.at("DT").as_int64())}, {"PACKET", packet}});
    return answer.at("ERROR").as_int64();
  }

  std::uint64_t Refused(const std::string& request) {
    const std::string text = metrics_.refusals.Text();
    const std::string label = "{request=\"" + request + "\"} ";
    const std::size_t at = text.find(label);
    return at == std::string::npos ? 0 : std::stoull(text.substr(at + label.size()));
  }

  std::int64_t now_ = kNow;
  fs::path folder_;
  Metrics metrics_;
  ServerDataFile server_data_{""};
  std::unique_ptr<Store> store_;
  std::unique_ptr<EconomyGate> gate_;
  std::unique_ptr<GameFunctions> functions_;
  int players_ = 0;
};

const std::string kNowText = std::to_string(kNow);
const std::string kViewed = R"("ECONOMY":{"AD_VIEWS":{"view-1":)" + kNowText + "}}";

// The offerwall reported offers of these many rubies, one by one.
std::string Offered(std::vector<int> rubies) {
  json::object offers;
  for (std::size_t i = 0; i < rubies.size(); ++i) {
    offers["offer-" + std::to_string(i)] = json::object{{"RUBIES", rubies[i]}, {"AT", kNow - 100 + static_cast<std::int64_t>(i)}};
  }
  return json::serialize(json::object{{"ECONOMY", json::object{{"OFFERS", offers}}}});
}

struct GameRequest {
  const char* what;
  std::string given;   // the stored document, over a new player's
  std::string packet;  // as the game builds it
};

// Packets exactly as the game's requests build them, from documents the game can reach.
std::vector<GameRequest> HonestRequests() {
  const std::string rubies = R"({"ITEM_DATA":{"304":200,"305":1000,"302":3,"601":1}})";
  return {
      {"a free choice with favor", "{}",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":10000101},"LAST_INDEX":15},
           "FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":3}}})"},
      // A gift episode plays for every gift (and a memory again from the profile) with no packet
      // between that empties the choices, so its choice group is answered again.
      {"a gift episode's choice answered again",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":62010101}},"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":4}}})",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"1":62010102},"LAST_INDEX":15},
           "FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":6}}})"},
      {"a choice for every character", R"({"FAVOR_DATA":{"3":{"CHAR_CODE":3,"MIN":4,"GIFT_LIST":{}}}})",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":10000103},"LAST_INDEX":23},
           "FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":1},"3":{"CHAR_CODE":3,"MIN":5},
                         "4":{"CHAR_CODE":4,"MIN":1},"5":{"CHAR_CODE":5,"MIN":1}}})"},
      {"a paid choice", rubies,
       WithItems(R"({"PLAYER_EPISODE_DATA":{"PURCHASE_SELECT":{"0":10010102},"CHOICE_SELECT":{"0":10010102},
                     "LAST_INDEX":17},"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":5}}})",
                 "SELECT", {{304, 200, -10}})},
      {"a paid choice played again", R"({"PLAYER_EPISODE_DATA":{"PURCHASE_SELECT":{"0":10010102}}})",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":10010102},"LAST_INDEX":17},
           "FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":5}}})"},
      {"a choice opened by an advertisement", "{" + kViewed + "}",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":10010103},"LAST_INDEX":20},
           "FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":3}}})"},
      {"a hint", rubies, WithItems(R"({"HINT_COUNT":1})", "HINT", {{302, 3, -1}})},
      {"the name", "{}", R"({"PLAYER_EPISODE_DATA":{"PLAYER_NAME":"Mina","LAST_INDEX":1}})"},
      {"left early", "{}", R"({"PLAYER_EPISODE_DATA":{"LAST_INDEX":40}})"},
      {"an episode entered", "{}", R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1001,"CHOICE_SELECT":null,"LAST_INDEX":1}})"},
      {"the prologue finished", R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":10000101}}})",
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1001,"CHOICE_SELECT":null,"LAST_INDEX":0,
           "CLEAR_EPISODE_COUNT":1,"IS_EPISODE_REWARD":false,"SELECT_DATA":{"1000":{"0":10000101}}}})"},
      {"a main episode finished with its piece", R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1001,
           "CLEAR_EPISODE_COUNT":1}})",
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1002,"CHOICE_SELECT":null,"LAST_INDEX":0,
           "CLEAR_EPISODE_COUNT":2,"IS_EPISODE_REWARD":true,"SELECT_DATA":{"1001":{}}},
           "MAIL":{")" +
           kNowText + R"(":{"TYPE":1,"MAIL_ID":")" + kNowText + R"(","STDT":")" + kNowText +
           R"(","REWARD":[{"ITEM_CODE":401,"QTY":1}],"LOCALIZATION":{}}},
           "PUZZLE_REWARD":{"401":)" +
           kNowText + "}}"},
      {"the main-episode reward", R"({"PLAYER_EPISODE_DATA":{"IS_EPISODE_REWARD":true,"REWARD_COUNT":1}})",
       WithItems(R"({"PLAYER_EPISODE_DATA":{"IS_EPISODE_REWARD":false,"REWARD_COUNT":2}})", "MAIN_EPISODE_REWARD",
                 {{305, 0, 300}})},
      {"the quest", R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1006}})",
       WithItems(R"({"QUEST_CLEAR_COUNT":1})", "QUEST", {{304, 0, 30}})},
      {"the first daily reward", "{}",
       WithItems(R"({"PLAYER_ROULETTE_DATA":{"ADVERTISE_COUNT":0},"SHOP_AD_COUNT":0,
                     "LOGIN_DATA":{"ATTENDANCE_INDEX":1000,"LOGIN_COMPENSATION_DT":)" +
                     kNowText + R"(,
                     "ATTENDANCE_COMPLETE_COUNT":0,"LOGIN_COMPENSATION_COUNT":1,"LOGIN_COMPENSATION_DAY":1}})",
                 "ATTENDANCE", {{305, 0, 100}})},
      {"the seventh day's choice box", R"({"LOGIN_DATA":{"ATTENDANCE_INDEX":1000,"ATTENDANCE_COMPLETE_COUNT":0,
           "LOGIN_COMPENSATION_DAY":6,"LOGIN_COMPENSATION_COUNT":6}})",
       WithItems(R"({"MAIL":{")" + kNowText + R"(":{"TYPE":1,"MAIL_ID":")" + kNowText +
                     R"(","REWARD":[{"ITEM_CODE":801,"QTY":1}]}},"PLAYER_ROULETTE_DATA":{"ADVERTISE_COUNT":0},
                     "SHOP_AD_COUNT":0,"LOGIN_DATA":{"ATTENDANCE_INDEX":1000,"LOGIN_COMPENSATION_DT":)" +
                     kNowText + R"(,"LOGIN_COMPENSATION_COUNT":7,"LOGIN_COMPENSATION_DAY":7}})",
                 "ATTENDANCE", {{801, 0, 1}})},
      {"a clicker prize", "{}", WithItems("{}", "CLICKER", {{305, 0, 50}})},
      {"a clicker prize times ten", "{" + kViewed + "}", WithItems("{}", "CLICKER", {{304, 0, 50}})},
      {"the clicker's rubies by mail", "{}",
       R"({"MAIL":{")" + kNowText + R"(":{"TYPE":1,"MAIL_ID":")" + kNowText +
           R"(","REWARD":[{"ITEM_CODE":304,"QTY":40}]}},"MINIGAME_COMPENSATION_COUNT":1})"},
      {"offerwall rubies", Offered({120}), WithItems("{}", "FREE_CHARGE", {{304, 0, 120}})},
      {"the offerwall's balance of several offers", Offered({30, 50}), WithItems("{}", "FREE_CHARGE", {{304, 0, 80}})},
      {"a shop purchase", rubies,
       WithItems(R"({"PURCHASE":{"391":{")" + kNowText + R"(":""}}})", "SHOP", {{304, 200, -50}, {430, 0, 3}})},
      {"a follow reward", "{}", WithItems(R"({"PURCHASE":{"322":{")" + kNowText + R"(":""}}})", "SNS_SUBSCRIBE", {{304, 0, 10}})},
      {"a shop advertisement", "{" + kViewed + R"(,"SHOP_AD_COUNT":2,"SHOP_AD_DT":)" + std::to_string(kNow - 31 * kMinute) + "}",
       WithItems(R"({"SHOP_AD_DT":")" + kNowText + R"(","SHOP_AD_COUNT":3})", "ADVERTISE", {{304, 0, 5}})},
      {"a roulette advertisement", "{" + kViewed + R"(,"PLAYER_ROULETTE_DATA":{"ADVERTISE_COUNT":1}})",
       WithItems(R"({"PLAYER_ROULETTE_DATA":{"ADVERTISE_LAST_ENDTIME":")" + std::to_string(kNow + 10 * kMinute) +
                     R"(","ADVERTISE_COUNT":2}})",
                 "ADVERTISE", {{305, 0, 50}})},
      {"a roulette spin", rubies, WithItems("{}", "ROULETTE_REWARD", {{305, 1000, -50}, {302, 3, 3}})},
      {"a roulette spin won gold", rubies, WithItems("{}", "ROULETTE_REWARD", {{305, 1000, 150}})},
      {"the first explore place", "{}", R"({"EXPLORE_DATA":{"EXPLORE_PLACE":3101}})"},
      {"an errand started", R"({"EXPLORE_DATA":{"EXPLORE_PLACE":3101}})",
       R"({"EXPLORE_DATA":{"IS_EXPLORE":true,"EXPLORE_REDT":")" + std::to_string(kNow + 7'200'000) + R"("}})"},
      {"an errand shortened by an advertisement",
       "{" + kViewed + R"(,"EXPLORE_DATA":{"IS_EXPLORE":true,"EXPLORE_REDT":)" + std::to_string(kNow + 7'200'000) + "}}",
       WithItems(R"({"EXPLORE_DATA":{"EXPLORE_REDT":")" + std::to_string(kNow + 7'200'000 - 30 * kMinute) +
                     R"(","EXPLORE_AD_REDT":")" + std::to_string(kNow + 30 * kMinute) + R"("}})",
                 "EXPLORE_SUCCESS_BUTTON", {{304, 0, 0}})},
      {"an errand finished for rubies",
       rubies.substr(0, rubies.size() - 1) + R"(,"EXPLORE_DATA":{"IS_EXPLORE":true,"EXPLORE_REDT":)" +
           std::to_string(kNow + 1'000'000) + "}}",
       WithItems(R"({"EXPLORE_DATA":{"EXPLORE_REDT":")" + std::to_string(kNow + 1'000'000 - 7200 * kMinute) + R"("}})",
                 "EXPLORE_SUCCESS_BUTTON", {{304, 200, -4}})},
      {"an errand's reward",
       R"({"EXPLORE_DATA":{"IS_EXPLORE":true,"EXPLORE_PLACE":3101,"EXPLORE_REDT":)" + std::to_string(kNow - 1000) + "}}",
       WithItems(R"({"EXPLORE_DATA":{"IS_EXPLORE":false,"EXPLORE_PLACE":3102,"EXPLORE_COUNT":1}})", "EXPLORE_SUCCESS",
                 {{302, 0, 1}})},
      {"a gift", rubies,
       WithItems(R"({"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":3,"GIFT_LIST":{"0":601}}},"GIFT_COUNT":1})", "GIFT", {{601, 1, -1}})},
      {"a mail read", R"({"MAIL":{"77":{"TYPE":1,"MAIL_ID":77,"OPEN_DT":0,"OBTAIN_DT":0,
                         "REWARD":[{"ITEM_CODE":304,"QTY":30}]}}})",
       R"({"MAIL":{"77":{"OPEN_DT":)" + kNowText + "}}}"},
      {"a mail's rewards taken", R"({"MAIL":{"77":{"TYPE":1,"MAIL_ID":77,"OPEN_DT":0,"OBTAIN_DT":0,
                                  "REWARD":[{"ITEM_CODE":304,"QTY":30},{"ITEM_CODE":430,"QTY":1}]}}})",
       WithItems(R"({"MAIL":{"77":{"OBTAIN_DT":)" + kNowText + R"(,"OPEN_DT":)" + kNowText + "}}}", "MAIL",
                 {{304, 0, 30}, {417, 0, 1}})},
      {"a choice box taken", R"({"MAIL":{"78":{"TYPE":1,"MAIL_ID":78,"OPEN_DT":0,"OBTAIN_DT":0,
                               "REWARD":[{"ITEM_CODE":802,"QTY":1}]}}})",
       WithItems(R"({"MAIL":{"78":{"OBTAIN_DT":)" + kNowText + "}}}", "MAIL", {{302, 0, 3}, {305, 0, 100}})},
      {"a mail deleted", R"({"MAIL":{"77":{"TYPE":1,"MAIL_ID":77}}})", R"({"MAIL":{"77":null}})"},
      {"an illustration shared first", R"({"ILLUST_DATA":{"2":{"01":"10201"}}})",
       WithItems(R"({"SHARED_TWITTER":{")" + kNowText + R"(":10201}})", "SNS_SHARE", {{304, 0, 5}})},
      {"an illustration shared again", R"({"ILLUST_DATA":{"2":{"01":"10201"}},"SHARED_TWITTER":{"0":10201}})",
       R"({"SHARED_FACEBOOK":{")" + kNowText + R"(":10201}})"},
      {"an outfit bought", rubies, WithItems("{}", "CLOTHES_PURCHASE", {{17002, 0, 1}, {304, 200, -50}})},
      {"an outfit worn", R"({"ITEM_DATA":{"17002":1}})",
       R"({"PLAYER_CLOTHES":17002,"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":2},"3":{"CHAR_CODE":3,"MIN":2},
           "4":{"CHAR_CODE":4,"MIN":2},"5":{"CHAR_CODE":5,"MIN":2}}})"},
      {"spare pieces exchanged", R"({"ITEM_DATA":{"401":3,"402":2}})",
       WithItems(R"({"PUZZLE_REWARD_COUNT":1})", "PUZZLE_EXCHANGE", {{304, 0, 10}})},
      {"a tutorial", "{}", R"({"TUTORIAL_DATA":{")" + kNowText + R"(":2}})"},
      {"the critical tutorial", "{}",
       R"({"TUTORIAL_DATA":{")" + kNowText + R"(":4},"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":"1005",
           "CHOICE_SELECT":null,"LAST_INDEX":1}})"},
      {"the story reset", "{}",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":null,"CLEAR_CRITICAL":null,"CLEAR_EPISODE_COUNT":0,
           "LAST_INDEX":0,"DIRECTION_INDEX":1000},"FAVOR_DATA":null,"PLAYER_CLOTHES":17000})"},
      {"an illustration the episode showed", R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1001}})",
       R"({"ILLUST_DATA":{"02":{"01":"10201"}}})"},
      {"a special episode for the character touched in the hotel",
       R"({"ITEM_DATA":{"303":2},"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":2201}})",
       WithItems(R"({"PLAYER_EPISODE_DATA":{"PURCHASE_EPIOSDE":{"0":2401},"DIRECTION_INDEX":2401,"LAST_INDEX":1}})",
                 "SPECIAL_EPISODE", {{303, 2, -1}})},
      {"a memory bought", R"({"ITEM_DATA":{"304":200}})",
       WithItems(R"({"PLAYER_EPISODE_DATA":{"PURCHASE_EPIOSDE":{"0":4201}}})", "MEMORY_EPISODE", {{304, 200, -30}})},
      {"the review", "{}", R"({"REVIEW_COUNT":1})"},
      {"the advertising id", "{}", R"({"ADID":"38400000-8cf0-11bd-b23e-10b96e40000d","IDFA":null})"},
  };
}

TEST_F(EconomyTest, EveryRequestOfTheGamePasses) {
  for (const GameRequest& request : HonestRequests()) {
    const std::string uid = Player(request.given);
    EXPECT_EQ(Update(uid, request.packet), 0) << request.what << ": " << request.packet;
  }
}

TEST_F(EconomyTest, PuzzleCompletionWithEveryPieceIsGrantedOnce) {
  std::string pieces;
  for (int piece = 401; piece <= 424; ++piece) pieces += (pieces.empty() ? "" : ",") + fmt::format("\"{}\":1", piece);
  const std::string uid = Player(R"({"ITEM_DATA":{)" + pieces + "}}");
  const std::string packet =
      WithItems(R"({"PUZZLE_COMPLETE":true})", "PUZZLE_COMPLETE", {{304, 0, 100}, {305, 0, 1000}, {801, 0, 1}});
  EXPECT_EQ(Update(uid, packet), 0);
  EXPECT_EQ(
      Update(uid, WithItems(R"({"PUZZLE_COMPLETE":true})", "PUZZLE_COMPLETE", {{304, 100, 100}, {305, 1000, 1000}, {801, 1, 1}})),
      game_error::kRejected);
}

TEST_F(EconomyTest, AnAdvertisementViewPaysForOneRewardOnly) {
  const std::string uid = Player("{" + kViewed + "}");
  EXPECT_EQ(Update(uid, WithItems(R"({"SHOP_AD_DT":"1","SHOP_AD_COUNT":1})", "ADVERTISE", {{304, 0, 5}})), 0);
  now_ += 31 * kMinute;
  EXPECT_EQ(Update(uid, WithItems(R"({"SHOP_AD_DT":"1","SHOP_AD_COUNT":2})", "ADVERTISE", {{304, 5, 5}})), game_error::kRejected);
  store_->EditUser(uid, [&](UserRecord& record) {
    EXPECT_TRUE(AddAdView(*record.document, "view-2", now_));
    EXPECT_FALSE(AddAdView(*record.document, "view-2", now_)) << "a view is counted once";
    return UserChange{true, {}};
  });
  EXPECT_EQ(Update(uid, WithItems(R"({"SHOP_AD_DT":"1","SHOP_AD_COUNT":2})", "ADVERTISE", {{304, 5, 5}})), 0);
}

TEST_F(EconomyTest, OfferwallRubiesAreCappedPerDay) {
  const std::string uid = Player(Offered({1500, 1500}));
  EXPECT_EQ(Update(uid, WithItems("{}", "FREE_CHARGE", {{304, 0, 1500}})), 0);
  EXPECT_EQ(Update(uid, WithItems("{}", "FREE_CHARGE", {{304, 1500, 600}})), game_error::kRejected);
  now_ += 24 * 60 * kMinute;
  EXPECT_EQ(Update(uid, WithItems("{}", "FREE_CHARGE", {{304, 1500, 600}})), 0) << "a new day, a new cap";
}

TEST_F(EconomyTest, ClickerPrizesComeNoFasterThanTheClicker) {
  const std::string uid = Player("{}");
  EXPECT_EQ(Update(uid, WithItems("{}", "CLICKER", {{305, 0, 10}})), 0);
  EXPECT_EQ(Update(uid, WithItems("{}", "CLICKER", {{305, 10, 10}})), game_error::kRejected);
  now_ += 10'000;
  EXPECT_EQ(Update(uid, WithItems("{}", "CLICKER", {{305, 10, 10}})), 0);
  now_ += 2'000;
  EXPECT_EQ(Update(uid, WithItems("{}", "CLICKER", {{305, 20, 10}})), 0) << "the next object's prize, taken at once";
}

// Forged packets of the game's requests: each one refused, with the document and the ledger as
// they were.
struct Forgery {
  const char* what;
  const char* request;  // the request the server takes it for
  std::string given;
  std::string packet;
};

std::vector<Forgery> Forgeries() {
  const std::string rubies = R"({"ITEM_DATA":{"304":200,"305":1000,"302":3,"601":1}})";
  const std::string max = "2147483647";
  const std::string exploring = R"({"ITEM_DATA":{"304":200},"EXPLORE_DATA":{"IS_EXPLORE":true,"EXPLORE_PLACE":3101,
      "EXPLORE_REDT":)" + std::to_string(kNow + 3'600'000) +
                                "}}";
  return {
      {"a million rubies logged as a shop purchase", "unknown", "{}",
       R"({"ITEM_DATA":{"304":1000000},"LOG":{"USED":"SHOP","304":{"QTY":1000000,"QTY_BEFORE":0,"QTY_AFTER":1000000}}})"},
      {"a shop row's reward inflated", "shop_purchase", rubies,
       WithItems(R"({"PURCHASE":{"391":{")" + kNowText + R"(":""}}})", "SHOP", {{304, 200, -50}, {430, 0, 300}})},
      {"a shop row bought below its price", "shop_purchase", rubies,
       WithItems(R"({"PURCHASE":{"701":{")" + kNowText + R"(":""}}})", "SHOP", {{304, 200, -1}, {305, 1000, 70}})},
      {"a shop row bought past its cap", "shop_purchase",
       rubies.substr(0, rubies.size() - 1) + R"(,"PURCHASE":{"911":{"1":""}}})",
       WithItems(R"({"PURCHASE":{"911":{")" + kNowText + R"(":""}}})", "SHOP", {{304, 200, -30}, {851, 1, 1}})},
      {"a shop row that does not exist", "shop_purchase", rubies,
       WithItems(R"({"PURCHASE":{"999":{")" + kNowText + R"(":""}}})", "SHOP", {{304, 200, 500}})},
      {"a follow reward taken twice", "follow_reward", R"({"PURCHASE":{"322":{"1":""}}})",
       WithItems(R"({"PURCHASE":{"322":{")" + kNowText + R"(":""}}})", "SNS_SUBSCRIBE", {{304, 0, 10}})},
      {"+999,999 rubies for a shop advertisement", "shop_ad", "{" + kViewed + "}",
       WithItems(R"({"SHOP_AD_DT":"1","SHOP_AD_COUNT":1})", "ADVERTISE", {{304, 0, 999999}})},
      {"a shop advertisement past the day's count", "shop_ad", "{" + kViewed + R"(,"SHOP_AD_COUNT":5})",
       WithItems(R"({"SHOP_AD_DT":"1","SHOP_AD_COUNT":6})", "ADVERTISE", {{304, 0, 5}})},
      {"a shop advertisement before the wait", "shop_ad",
       "{" + kViewed + R"(,"SHOP_AD_COUNT":1,"SHOP_AD_DT":)" + std::to_string(kNow - kMinute) + "}",
       WithItems(R"({"SHOP_AD_DT":"1","SHOP_AD_COUNT":2})", "ADVERTISE", {{304, 0, 5}})},
      {"a shop advertisement nobody watched", "shop_ad", "{}",
       WithItems(R"({"SHOP_AD_DT":"1","SHOP_AD_COUNT":1})", "ADVERTISE", {{304, 0, 5}})},
      {"+999,999 gold for a roulette advertisement", "roulette_ad", "{" + kViewed + "}",
       WithItems(R"({"PLAYER_ROULETTE_DATA":{"ADVERTISE_LAST_ENDTIME":")" + std::to_string(kNow + 10 * kMinute) +
                     R"(","ADVERTISE_COUNT":1}})",
                 "ADVERTISE", {{305, 0, 999999}})},
      {"a roulette advertisement count set back", "roulette_ad",
       "{" + kViewed + R"(,"PLAYER_ROULETTE_DATA":{"ADVERTISE_COUNT":5}})",
       WithItems(R"({"PLAYER_ROULETTE_DATA":{"ADVERTISE_LAST_ENDTIME":")" + std::to_string(kNow + 10 * kMinute) +
                     R"(","ADVERTISE_COUNT":1}})",
                 "ADVERTISE", {{305, 0, 50}})},
      {"a roulette advertisement without its wait", "roulette_ad", "{" + kViewed + "}",
       WithItems(R"({"PLAYER_ROULETTE_DATA":{"ADVERTISE_LAST_ENDTIME":"0","ADVERTISE_COUNT":1}})", "ADVERTISE", {{305, 0, 50}})},
      {"a roulette prize the wheel lacks", "roulette_spin", rubies,
       WithItems("{}", "ROULETTE_REWARD", {{305, 1000, -50}, {304, 200, 1000}})},
      {"a roulette spin for free", "roulette_spin", rubies, WithItems("{}", "ROULETTE_REWARD", {{304, 200, 50}})},
      {"a place change for free", "explore_place_change", rubies,
       WithItems(R"({"EXPLORE_DATA":{"EXPLORE_PLACE":3102}})", "EXPLORE_PLACE_CHANGE", {{304, 200, 0}})},
      {"an errand started to end at once", "explore_start", "{}",
       R"({"EXPLORE_DATA":{"IS_EXPLORE":true,"EXPLORE_REDT":")" + kNowText + R"("}})"},
      {"an errand finished at once for nothing", "explore_shorten", exploring,
       WithItems(R"({"EXPLORE_DATA":{"EXPLORE_REDT":"0"}})", "EXPLORE_SUCCESS_BUTTON", {{304, 200, 0}})},
      {"an errand's reward before its end", "explore_reward", exploring,
       WithItems(R"({"EXPLORE_DATA":{"IS_EXPLORE":false,"EXPLORE_PLACE":3102,"EXPLORE_COUNT":1}})", "EXPLORE_SUCCESS",
                 {{302, 0, 1}})},
      {"an errand's reward its place lacks", "explore_reward",
       R"({"EXPLORE_DATA":{"IS_EXPLORE":true,"EXPLORE_PLACE":3101,"EXPLORE_REDT":1}})",
       WithItems(R"({"EXPLORE_DATA":{"IS_EXPLORE":false,"EXPLORE_PLACE":3102,"EXPLORE_COUNT":1}})", "EXPLORE_SUCCESS",
                 {{304, 0, 5000}})},
      {"a main episode's choice group answered twice", "choice",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":10000101}},"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":3}}})",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"1":10000101},"LAST_INDEX":15},
           "FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":6}}})"},
      {"a paid choice taken for free", "choice", "{}",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":10010102},"LAST_INDEX":17},
           "FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":5}}})"},
      {"a paid choice below its price", "choice_with_items", rubies,
       WithItems(R"({"PLAYER_EPISODE_DATA":{"PURCHASE_SELECT":{"0":10010102},"CHOICE_SELECT":{"0":10010102}},
                     "FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":5}}})",
                 "SELECT", {{304, 200, -1}})},
      {"a choice's favor raised to 2^31-1", "choice", "{}",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":10000101}},"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":)" + max + "}}}"},
      {"an advertisement choice nobody watched", "choice", "{}",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":10010103}},"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":3}}})"},
      {"a choice the table lacks", "choice", "{}", R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":424242}}})"},
      {"a favor MIN of 2^31-1", "unknown", "{}", R"({"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":)" + max + "}}}"},
      {"HINT_COUNT set to 2^31-1", "hint", rubies, WithItems(R"({"HINT_COUNT":)" + max + "}", "HINT", {{302, 3, -1}})},
      {"HINT_COUNT set alone", "unknown", "{}", R"({"HINT_COUNT":)" + max + "}"},
      {"GIFT_COUNT set to 2^31-1", "gift", rubies,
       WithItems(R"({"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":3,"GIFT_LIST":{"0":601}}},"GIFT_COUNT":)" + max + "}", "GIFT",
                 {{601, 1, -1}})},
      {"a gift's favor inflated", "gift", rubies,
       WithItems(R"({"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":300,"GIFT_LIST":{"0":601}}},"GIFT_COUNT":1})", "GIFT",
                 {{601, 1, -1}})},
      {"a gift given twice to one character", "gift",
       R"({"ITEM_DATA":{"601":1},"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":3,"GIFT_LIST":{"0":601}}}})",
       WithItems(R"({"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":6,"GIFT_LIST":{"1":601}}},"GIFT_COUNT":1})", "GIFT", {{601, 1, -1}})},
      {"a gift to a character who does not take it", "gift", R"({"ITEM_DATA":{"603":1}})",
       WithItems(R"({"FAVOR_DATA":{"3":{"CHAR_CODE":3,"MIN":8,"GIFT_LIST":{"0":603}}},"GIFT_COUNT":1})", "GIFT", {{603, 1, -1}})},
      {"a second daily reward", "attendance",
       R"({"LOGIN_DATA":{"LOGIN_COMPENSATION_DT":)" + kNowText + R"(,"LOGIN_COMPENSATION_DAY":1,
           "ATTENDANCE_COMPLETE_COUNT":0,"LOGIN_COMPENSATION_COUNT":1}})",
       WithItems(R"({"PLAYER_ROULETTE_DATA":{"ADVERTISE_COUNT":0},"SHOP_AD_COUNT":0,"LOGIN_DATA":{
                     "ATTENDANCE_INDEX":1000,"LOGIN_COMPENSATION_DT":)" +
                     kNowText + R"(,
                     "LOGIN_COMPENSATION_COUNT":2,"LOGIN_COMPENSATION_DAY":2}})",
                 "ATTENDANCE", {{302, 0, 2}})},
      {"a daily reward inflated", "attendance", "{}",
       WithItems(R"({"PLAYER_ROULETTE_DATA":{"ADVERTISE_COUNT":0},"SHOP_AD_COUNT":0,
                     "LOGIN_DATA":{"ATTENDANCE_INDEX":1000,"LOGIN_COMPENSATION_DT":)" +
                     kNowText + R"(,
                     "ATTENDANCE_COMPLETE_COUNT":0,"LOGIN_COMPENSATION_COUNT":1,"LOGIN_COMPENSATION_DAY":1}})",
                 "ATTENDANCE", {{305, 0, 100000}})},
      {"a daily reward stamped to come again", "attendance", "{}",
       WithItems(R"({"PLAYER_ROULETTE_DATA":{"ADVERTISE_COUNT":0},"SHOP_AD_COUNT":0,
                     "LOGIN_DATA":{"ATTENDANCE_INDEX":1000,"LOGIN_COMPENSATION_DT":1,
                     "ATTENDANCE_COMPLETE_COUNT":0,"LOGIN_COMPENSATION_COUNT":1,"LOGIN_COMPENSATION_DAY":1}})",
                 "ATTENDANCE", {{305, 0, 100}})},
      {"a self-made mail of 2^31-1 rubies",
       "mailbox", "{}", R"({"MAIL":{")" + kNowText + R"(":{"TYPE":1,"MAIL_ID":")" + kNowText + R"(","REWARD":[{"ITEM_CODE":304,
           "QTY":)" + max + "}]}}}"},
      {"a self-made mail beside a daily reward", "attendance", "{}",
       WithItems(R"({"MAIL":{")" + kNowText + R"(":{"TYPE":1,"MAIL_ID":")" + kNowText + R"(","REWARD":[{"ITEM_CODE":304,"QTY":)" +
                     max + R"(}]}},"PLAYER_ROULETTE_DATA":{
                     "ADVERTISE_COUNT":0},"SHOP_AD_COUNT":0,"LOGIN_DATA":{"ATTENDANCE_INDEX":1000,
                     "LOGIN_COMPENSATION_DT":)" +
                     kNowText + R"(,"ATTENDANCE_COMPLETE_COUNT":0,
                     "LOGIN_COMPENSATION_COUNT":1,"LOGIN_COMPENSATION_DAY":1}})",
                 "ATTENDANCE", {{305, 0, 100}})},
      {"rewards of a mail the mailbox lacks", "mail_rewards", "{}",
       WithItems(R"({"MAIL":{"77":{"OBTAIN_DT":)" + kNowText + "}}}", "MAIL", {{304, 0, 30}})},
      {"more than a mail holds", "mail_rewards", R"({"MAIL":{"77":{"TYPE":1,"MAIL_ID":77,"OBTAIN_DT":0,
                                                 "REWARD":[{"ITEM_CODE":304,"QTY":30}]}}})",
       WithItems(R"({"MAIL":{"77":{"OBTAIN_DT":)" + kNowText + "}}}", "MAIL", {{304, 0, 3000}})},
      {"a mail's rewards taken twice", "mail_rewards", R"({"MAIL":{"77":{"TYPE":1,"MAIL_ID":77,"OBTAIN_DT":5,
                                                        "REWARD":[{"ITEM_CODE":304,"QTY":30}]}}})",
       WithItems(R"({"MAIL":{"77":{"OBTAIN_DT":)" + kNowText + "}}}", "MAIL", {{304, 0, 30}})},
      {"a gift mail logged as a store purchase", "mail_purchase",
       R"({"MAIL":{"77":{"TYPE":1,"MAIL_ID":77,"OBTAIN_DT":0,"REWARD":[{"ITEM_CODE":304,"QTY":30}]}}})",
       WithItems(R"({"MAIL":{"77":{"OBTAIN_DT":)" + kNowText + "}}}", "INAPP", {{304, 0, 30}})},
      {"a mail's rewards marked taken to hide them", "mailbox",
       R"({"MAIL":{"77":{"TYPE":1,"MAIL_ID":77,"OBTAIN_DT":0,"REWARD":[{"ITEM_CODE":304,"QTY":30}]}}})",
       R"({"MAIL":{"77":{"OBTAIN_DT":)" + kNowText + R"(,"REWARD":[]}}})"},
      {"a clicker prize the table lacks", "clicker_prize", "{}", WithItems("{}", "CLICKER", {{304, 0, 5000}})},
      {"a tenfold clicker prize nobody watched for", "clicker_prize", "{}", WithItems("{}", "CLICKER", {{304, 0, 50}})},
      {"offerwall rubies past the day's cap", "offerwall", Offered({99999, 99999, 99999}),
       WithItems("{}", "FREE_CHARGE", {{304, 0, 299997}})},
      {"offerwall gold", "offerwall", Offered({100}), WithItems("{}", "FREE_CHARGE", {{305, 0, 100}})},
      {"offerwall rubies with no offer reported", "offerwall", "{}", WithItems("{}", "FREE_CHARGE", {{304, 0, 30}})},
      {"offerwall rubies above the offers reported", "offerwall", Offered({30, 50}),
       WithItems("{}", "FREE_CHARGE", {{304, 0, 81}})},
      {"the clicker's rubies mailed twice", "clicker_mail", R"({"MINIGAME_COMPENSATION_COUNT":1})",
       R"({"MAIL":{")" + kNowText + R"(":{"TYPE":1,"MAIL_ID":")" + kNowText +
           R"(","REWARD":[{"ITEM_CODE":304,"QTY":40}]}},"MINIGAME_COMPENSATION_COUNT":1})"},
      {"the clicker's rubies mailed by the million", "clicker_mail", "{}",
       R"({"MAIL":{")" + kNowText + R"(":{"TYPE":1,"MAIL_ID":")" + kNowText +
           R"(","REWARD":[{"ITEM_CODE":304,"QTY":1000000}]}},"MINIGAME_COMPENSATION_COUNT":1})"},
      {"the quest reward before the quest", "quest", "{}", WithItems(R"({"QUEST_CLEAR_COUNT":1})", "QUEST", {{304, 0, 30}})},
      {"the quest reward twice", "quest", R"({"QUEST_CLEAR_COUNT":1,"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1006}})",
       WithItems(R"({"QUEST_CLEAR_COUNT":2})", "QUEST", {{304, 0, 30}})},
      {"a share reward taken again", "share_reward", R"({"ILLUST_DATA":{"2":{"01":"10201"}},"SHARED_TWITTER":{"0":10201}})",
       WithItems(R"({"SHARED_FACEBOOK":{")" + kNowText + R"(":10201}})", "SNS_SHARE", {{304, 0, 5}})},
      {"a share reward for an illustration not owned", "share_reward", "{}",
       WithItems(R"({"SHARED_TWITTER":{")" + kNowText + R"(":10201}})", "SNS_SHARE", {{304, 0, 5}})},
      {"the puzzle's reward without the pieces", "puzzle_complete", "{}",
       WithItems(R"({"PUZZLE_COMPLETE":true})", "PUZZLE_COMPLETE", {{304, 0, 100}, {305, 0, 1000}, {801, 0, 1}})},
      {"spare pieces exchanged without spares", "puzzle_exchange", R"({"ITEM_DATA":{"401":1,"402":2}})",
       WithItems(R"({"PUZZLE_REWARD_COUNT":1})", "PUZZLE_EXCHANGE", {{304, 0, 10}})},
      {"a main-episode reward not waiting", "main_episode_reward", "{}",
       WithItems(R"({"PLAYER_EPISODE_DATA":{"IS_EPISODE_REWARD":false,"REWARD_COUNT":1}})", "MAIN_EPISODE_REWARD",
                 {{304, 0, 10}})},
      {"a main-episode reward inflated", "main_episode_reward", R"({"PLAYER_EPISODE_DATA":{"IS_EPISODE_REWARD":true}})",
       WithItems(R"({"PLAYER_EPISODE_DATA":{"IS_EPISODE_REWARD":false,"REWARD_COUNT":1}})", "MAIN_EPISODE_REWARD",
                 {{304, 0, 10000}})},
      {"a paid episode marked bought without paying", "unknown", "{}",
       R"({"PLAYER_EPISODE_DATA":{"PURCHASE_EPIOSDE":{"0":1003},"DIRECTION_INDEX":1003,"LAST_INDEX":1}})"},
      {"a main episode bought as a special one", "special_episode", rubies,
       WithItems(R"({"PLAYER_EPISODE_DATA":{"PURCHASE_EPIOSDE":{"0":1003},"DIRECTION_INDEX":1003,"LAST_INDEX":1}})",
                 "SPECIAL_EPISODE", {{304, 200, -1}})},
      {"a special episode for a character the hotel keeps locked", "special_episode",
       R"({"ITEM_DATA":{"303":2},"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1002}})",
       WithItems(R"({"PLAYER_EPISODE_DATA":{"PURCHASE_EPIOSDE":{"0":2401},"DIRECTION_INDEX":2401,"LAST_INDEX":1}})",
                 "SPECIAL_EPISODE", {{303, 2, -1}})},
      {"an episode skipped ahead", "episode_completion", "{}",
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1004,"CHOICE_SELECT":null,"LAST_INDEX":0,
           "CLEAR_EPISODE_COUNT":9,"IS_EPISODE_REWARD":false,"SELECT_DATA":{"1000":{}}}})"},
      {"the prologue finished with a main-episode reward", "episode_completion", "{}",
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1001,"CHOICE_SELECT":null,"LAST_INDEX":0,
           "CLEAR_EPISODE_COUNT":1,"IS_EPISODE_REWARD":true,"SELECT_DATA":{"1000":{}}}})"},
      {"a puzzle piece granted twice", "episode_completion",
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1001,"CLEAR_EPISODE_COUNT":1},"PUZZLE_REWARD":{"401":1}})",
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1002,"CHOICE_SELECT":null,"LAST_INDEX":0,
           "CLEAR_EPISODE_COUNT":2,"IS_EPISODE_REWARD":true,"SELECT_DATA":{"1001":{}}},
           "MAIL":{")" +
           kNowText + R"(":{"TYPE":1,"MAIL_ID":")" + kNowText + R"(","REWARD":[{"ITEM_CODE":401,"QTY":1}]}},
           "PUZZLE_REWARD":{"401":)" +
           kNowText + "}}"},
      {"a piece mail that holds rubies", "episode_completion",
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1001,"CLEAR_EPISODE_COUNT":1}})",
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1002,"CHOICE_SELECT":null,"LAST_INDEX":0,
           "CLEAR_EPISODE_COUNT":2,"IS_EPISODE_REWARD":true,"SELECT_DATA":{"1001":{}}},
           "MAIL":{")" +
           kNowText + R"(":{"TYPE":1,"MAIL_ID":")" + kNowText + R"(","REWARD":[{"ITEM_CODE":304,"QTY":)" + max +
           R"(}]}},"PUZZLE_REWARD":{"401":)" + kNowText + "}}"},
      {"an ending from a main episode", "ending", "{}",
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1000,"CHOICE_SELECT":null,"LAST_INDEX":0,
           "CLEAR_ENDINGS":{")" +
           kNowText + R"(":1000},"CLEAR_CRITICAL":null,"ENDING_COUNT":1,"CLEAR_EPISODE_COUNT":0},
           "FAVOR_DATA":null,"PLAYER_CLOTHES":17000,"MAIL":{")" +
           kNowText + R"(":{"TYPE":1,"MAIL_ID":")" + kNowText + R"(","REWARD":[{"ITEM_CODE":304,"QTY":5000}]}}})"},
      {"an episode the table lacks entered", "enter_episode", "{}",
       R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":9999,"CHOICE_SELECT":null,"LAST_INDEX":1}})"},
      {"the story moved by a tutorial", "tutorial", R"({"TUTORIAL_DATA":{"0":4}})",
       R"({"TUTORIAL_DATA":{")" + kNowText + R"(":4},"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":"1005",
           "CHOICE_SELECT":null,"LAST_INDEX":1}})"},
      {"an outfit worn but not owned", "outfit", "{}", R"({"PLAYER_CLOTHES":17004})"},
      {"an outfit's favor inflated", "outfit", R"({"ITEM_DATA":{"17002":1}})",
       R"({"PLAYER_CLOTHES":17002,"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":200},"3":{"CHAR_CODE":3,"MIN":200},
           "4":{"CHAR_CODE":4,"MIN":200},"5":{"CHAR_CODE":5,"MIN":200}}})"},
      {"an outfit bought below its price", "outfit_purchase", rubies,
       WithItems("{}", "CLOTHES_PURCHASE", {{17002, 0, 1}, {304, 200, -1}})},
      {"an outfit traded back without a second", "outfit_trade_back", R"({"ITEM_DATA":{"17002":1}})",
       WithItems("{}", "CLOTHES_OVERLAP", {{17002, 1, -1}, {304, 0, 50}})},
      {"the review counted twice", "review", "{}", R"({"REVIEW_COUNT":2})"},
      {"an illustration no episode shows", "illustration", R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1001}})",
       R"({"ILLUST_DATA":{"02":{"09":"10209"}}})"},
      {"an illustration of another episode", "illustration", R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1001}})",
       R"({"ILLUST_DATA":{"05":{"01":"10501"}}})"},
      {"an illustration filed under another character", "illustration", R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1001}})",
       R"({"ILLUST_DATA":{"03":{"01":"10201"}}})"},
      {"an item the game lacks padded into a reward", "clicker_prize", "{}",
       WithItems("{}", "CLICKER", {{305, 0, 10}, {999999, 0, 0}})},
      {"a log of items the packet does not change", "clicker_prize", "{}",
       R"({"ITEM_DATA":{"305":10},"LOG":{"USED":"CLICKER","305":{"QTY":10,"QTY_BEFORE":0,"QTY_AFTER":10},
           "777":{"QTY":5,"QTY_BEFORE":0,"QTY_AFTER":5}}})"},
      {"a choice group answered twice for its favor", "choice",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":10000101}},"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":3}}})",
       R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"1":10000101}},"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":6}}})"},
      {"rubies logged as a quest with a purchase record", "unknown", "{}",
       WithItems(R"({"PURCHASE":{"391":{"1":""}}})", "QUEST", {{304, 0, 30}})},
  };
}

TEST_F(EconomyTest, ForgedPacketsAreRefusedWithNothingStored) {
  for (const Forgery& forgery : Forgeries()) {
    const std::string uid = Player(forgery.given);
    const json::object before = *store_->ReadDocument(uid);
    const std::size_t ledger = store_->Ledger(uid).size();
    const std::uint64_t refused = Refused(forgery.request);
    EXPECT_EQ(Update(uid, forgery.packet), game_error::kRejected) << forgery.what << ": " << forgery.packet;
    EXPECT_EQ(*store_->ReadDocument(uid), before) << forgery.what;
    EXPECT_EQ(store_->Ledger(uid).size(), ledger) << forgery.what;
    EXPECT_EQ(Refused(forgery.request), refused + 1) << forgery.what << " is not counted as " << forgery.request;
  }
}

TEST_F(EconomyTest, WithoutContentOnlyWhatNeedsNoTablesPasses) {
  auto gate = std::make_unique<EconomyGate>(nullptr, EconomyLimits{}, metrics_.refusals);
  functions_ = std::make_unique<GameFunctions>(
      *store_, server_data_, metrics_, [this] { return now_; }, gate.get());
  const std::string uid = Player(Offered({10}));
  EXPECT_EQ(Update(uid, R"({"PLAYER_EPISODE_DATA":{"LAST_INDEX":40}})"), 0);
  EXPECT_EQ(Update(uid, WithItems("{}", "FREE_CHARGE", {{304, 0, 10}})), 0);
  EXPECT_EQ(Update(uid, WithItems("{}", "CLICKER", {{305, 0, 10}})), game_error::kRejected);
  functions_.reset();
}

// An item condition tests the favor of the character the episode is about, not of any
// character: here Proy's memory asks for 10 of Proy's favor.
TEST_F(EconomyTest, AnEpisodesConditionHoldsForTheCharacterTheRowNames) {
  json::array episodes =
      json::parse(ReadAll(fs::path(GLIMMERHAVEN_GAME_TABLES_DIR) / "Scripts" / "DIRECTION_SEQ.json")).as_array();
  for (json::value& row : episodes) {
    if (row.at("INDEX") == 4201) row.as_object()["IF"] = json::parse(R"([{"NEED_TYPE":1,"NEED_INDEX":0,"NEED_QTY":10}])");
  }
  WriteScriptsBundle(folder_ / "cdn-conditions" / "AOS" / "1" / "scripts", {{"DIRECTION_SEQ.json", json::serialize(episodes)}});
  auto gate = std::make_unique<EconomyGate>(
      std::make_unique<ContentLibrary>(folder_ / "cdn-conditions", [] { return std::optional<int>(); }), EconomyLimits{},
      metrics_.refusals);
  functions_ = std::make_unique<GameFunctions>(
      *store_, server_data_, metrics_, [this] { return now_; }, gate.get());
  const std::string memory =
      WithItems(R"({"PLAYER_EPISODE_DATA":{"PURCHASE_EPIOSDE":{"0":4201}}})", "MEMORY_EPISODE", {{304, 200, -30}});
  const struct {
    const char* what;
    std::string given;
    std::int64_t error;
  } cases[] = {
      {"Proy's favor is enough", R"({"ITEM_DATA":{"304":200},"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":10}}})", 0},
      {"Proy's favor is short", R"({"ITEM_DATA":{"304":200},"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":9}}})", game_error::kRejected},
      {"only Gon's favor is enough",
       R"({"ITEM_DATA":{"304":200},"FAVOR_DATA":{"3":{"CHAR_CODE":3,"MIN":50}},"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1006}})",
       game_error::kRejected},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Update(Player(c.given), memory), c.error) << c.what;
  }
  functions_.reset();
}

TEST_F(EconomyTest, ANewlyPublishedVersionReplacesTheTables) {
  ContentLibrary library(folder_ / "cdn", [] { return std::optional<int>(); });
  ASSERT_NE(library.Current(), nullptr);
  EXPECT_EQ(library.Current()->Value(4003), 5);
  WriteScriptsBundle(folder_ / "cdn" / "AOS" / "2" / "scripts", {{"VALUE.json", R"([{"INDEX":4003,"VALUE":7}])"}});
  std::shared_ptr<const ContentTables> tables;
  for (int i = 0; i < 600 && (!tables || tables->version != 2); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    tables = library.Current();
  }
  ASSERT_EQ(tables->version, 2);
  EXPECT_EQ(tables->Value(4003), 7);
  // A broken version keeps the last good tables in service.
  fs::create_directories(folder_ / "cdn" / "AOS" / "3");
  std::ofstream(folder_ / "cdn" / "AOS" / "3" / "scripts") << "not a zip";
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(library.Current()->version, 2);
}

}  // namespace
}  // namespace server

namespace server {
namespace {

server::Request ReportRequest(const std::string& body, std::string_view path = ServiceReports::kAdViewPath) {
  server::Request request{boost::beast::http::verb::post, std::string(path), 11};
  request.body() = body;
  request.prepare_payload();
  return request;
}

std::string Report(const std::string& user, const std::string& view, std::int64_t at) {
  return json::serialize(json::object{{"user", user}, {"view", view}, {"unit", "rewarded"}, {"at", at}});
}

TEST_F(EconomyTest, OnlyASignedFreshReportOfTheAdsServiceCountsAsAView) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  ServiceReports reports(*store_, key, [this] { return now_; });
  const std::string uid = Player("{}");
  const std::string shop_ad = WithItems(R"({"SHOP_AD_DT":"1","SHOP_AD_COUNT":1})", "ADVERTISE", {{304, 0, 5}});
  const struct {
    const char* what;
    std::string body;
    unsigned status;
  } refused[] = {
      {"signed with another key", ServiceReports::SignedBody("another key of thirty-two bytes!", Report(uid, "v1", kNow)), 401},
      {"not signed", json::serialize(json::object{{"report", Report(uid, "v1", kNow)}}), 401},
      {"an hour old", ServiceReports::SignedBody(key, Report(uid, "v1", kNow - 60 * kMinute)), 400},
      {"for nobody", ServiceReports::SignedBody(key, Report("nobody", "v1", kNow)), 400},
      {"not JSON", "{", 400},
  };
  for (const auto& report : refused) {
    EXPECT_EQ(reports.Handle(ReportRequest(report.body), ServiceReports::kAdViewPath).result_int(), report.status) << report.what;
  }
  EXPECT_EQ(Update(uid, shop_ad), game_error::kRejected) << "no view was reported";

  const std::string good = ServiceReports::SignedBody(key, Report(uid, "v1", kNow));
  EXPECT_EQ(reports.Handle(ReportRequest(good), ServiceReports::kAdViewPath).result_int(), 200u);
  EXPECT_EQ(reports.Handle(ReportRequest(good), ServiceReports::kAdViewPath).result_int(), 400u)
      << "a report sent twice counts once";
  EXPECT_EQ(Update(uid, shop_ad), 0);
}

std::string OfferReport(const std::string& user, const std::string& offer, json::value rubies, std::int64_t at) {
  json::object report{{"user", user}, {"offer", offer}, {"at", at}};
  if (!rubies.is_null()) report["rubies"] = rubies;
  return json::serialize(report);
}

TEST_F(EconomyTest, OfferwallRubiesComeOnlyFromSignedReportsOfCompletedOffers) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  ServiceReports reports(*store_, key, [this] { return now_; });
  const std::string uid = Player("{}");
  const auto report = [&](const std::string& body) {
    return reports.Handle(ReportRequest(body, ServiceReports::kOfferPath), ServiceReports::kOfferPath).result_int();
  };
  const struct {
    const char* what;
    std::string body;
    unsigned status;
  } refused[] = {
      {"signed with another key",
       ServiceReports::SignedBody("another key of thirty-two bytes!", OfferReport(uid, "o1", 30, kNow)), 401},
      {"worth nothing", ServiceReports::SignedBody(key, OfferReport(uid, "o1", 0, kNow)), 400},
      {"worth less than nothing", ServiceReports::SignedBody(key, OfferReport(uid, "o1", -30, kNow)), 400},
      {"worth a fortune", ServiceReports::SignedBody(key, OfferReport(uid, "o1", 2'147'483'647, kNow)), 400},
      {"of no worth named", ServiceReports::SignedBody(key, OfferReport(uid, "o1", nullptr, kNow)), 400},
      {"an hour old", ServiceReports::SignedBody(key, OfferReport(uid, "o1", 30, kNow - 60 * kMinute)), 400},
      {"for nobody", ServiceReports::SignedBody(key, OfferReport("nobody", "o1", 30, kNow)), 400},
      {"an advertisement view's report", ServiceReports::SignedBody(key, Report(uid, "o1", kNow)), 400},
  };
  for (const auto& forged : refused) {
    EXPECT_EQ(report(forged.body), forged.status) << forged.what;
  }
  EXPECT_EQ(Update(uid, WithItems("{}", "FREE_CHARGE", {{304, 0, 30}})), game_error::kRejected) << "no offer was reported";

  const std::string first = ServiceReports::SignedBody(key, OfferReport(uid, "o1", 30, kNow));
  EXPECT_EQ(report(first), 200u);
  EXPECT_EQ(report(first), 400u) << "an offer reported twice counts once";
  EXPECT_EQ(report(ServiceReports::SignedBody(key, OfferReport(uid, "o2", 50, kNow + 1))), 200u);
  EXPECT_EQ(Update(uid, WithItems("{}", "FREE_CHARGE", {{304, 0, 60}})), 0) << "a credit of part of the offers";
  EXPECT_EQ(Update(uid, WithItems("{}", "FREE_CHARGE", {{304, 60, 21}})), game_error::kRejected)
      << "more than the 20 left of the offers";
  EXPECT_EQ(Update(uid, WithItems("{}", "FREE_CHARGE", {{304, 60, 20}})), 0) << "the rest of the second offer";
  EXPECT_EQ(Update(uid, WithItems("{}", "FREE_CHARGE", {{304, 80, 1}})), game_error::kRejected) << "every offer is used";
  EXPECT_EQ(store_->Ledger(uid).size(), 2u);
}

}  // namespace
}  // namespace server

namespace server {
namespace {

// What only grows stays as large as the content can make it, however often the game asks.
TEST_F(EconomyTest, ADocumentStaysBoundedUnderRepeatedRequests) {
  const std::string uid = Player(R"({"ITEM_DATA":{"304":100000},"ILLUST_DATA":{"2":{"01":"10201"}},
                                     "SHARED_TWITTER":{"0":10201}})");
  for (int i = 0; i < 300; ++i) {
    now_ += 1000;
    const std::string at = std::to_string(now_);
    ASSERT_EQ(Update(uid, R"({"SHARED_TWITTER":{")" + at + R"(":10201}})"), 0);
    ASSERT_EQ(Update(uid, WithItems(R"({"PURCHASE":{"701":{")" + at + R"(":""}}})", "SHOP",
                                    {{304, 100000 - 10 * i, -10}, {305, 70 * i, 70}})),
              0);
    ASSERT_EQ(Update(uid, R"({"TUTORIAL_DATA":{")" + at + R"(":2}})"), 0);
  }
  const json::object document = *store_->ReadDocument(uid);
  EXPECT_EQ(document.at("SHARED_TWITTER").as_object().size(), 1u);
  EXPECT_EQ(document.at("PURCHASE").at("701").as_object().size(), 1u);
  EXPECT_EQ(document.at("TUTORIAL_DATA").as_object().size(), 1u);
  EXPECT_LT(json::serialize(document).size(), 4096u);
}

TEST_F(EconomyTest, TakenMailsMakeRoomAndWaitingOnesDoNot) {
  std::string mails;
  for (int id = 1; id <= 300; ++id) {
    mails += fmt::format(R"({}"{}":{{"TYPE":1,"MAIL_ID":{},"OBTAIN_DT":{},"REWARD":[]}})", mails.empty() ? "" : ",", id, id,
                         id <= 10 ? 5 : 0);
  }
  const std::string ending_mail = R"({"MAIL":{")" + kNowText + R"(":{"TYPE":1,"MAIL_ID":")" + kNowText +
                                  R"(","REWARD":[{"ITEM_CODE":304,"QTY":40}]}},"MINIGAME_COMPENSATION_COUNT":1})";
  const std::string uid = Player(R"({"MAIL":{)" + mails + "}}");
  EXPECT_EQ(Update(uid, ending_mail), 0);
  const json::object document = *store_->ReadDocument(uid);
  EXPECT_EQ(document.at("MAIL").as_object().size(), 300u);
  EXPECT_FALSE(document.at("MAIL").as_object().contains("1")) << "the oldest taken mail made room";

  std::string waiting;
  for (int id = 1; id <= 300; ++id) {
    waiting += fmt::format(R"({}"{}":{{"TYPE":1,"MAIL_ID":{},"OBTAIN_DT":0,"REWARD":[]}})", waiting.empty() ? "" : ",", id, id);
  }
  EXPECT_EQ(Update(Player(R"({"MAIL":{)" + waiting + "}}"), ending_mail), game_error::kRejected);
}

}  // namespace
}  // namespace server
