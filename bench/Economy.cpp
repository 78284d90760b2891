// The server's judging of update packets by the game's rules: one packet of a kind against the
// document of a player well into the game, with the game's own tables. Compare with the time of
// one acknowledged update (about 70 us at 14,000 updates/s).
#include <benchmark/benchmark.h>
#include <zip.h>

#include <boost/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/functions/ContentTables.h"
#include "server/functions/EconomyRules.h"

namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

constexpr std::int64_t kNow = 1'718'000'000'000;

// The game's tables packed as the packer packs them, in a folder of its own.
std::shared_ptr<const server::ContentTables> Tables() {
  static const std::shared_ptr<const server::ContentTables> tables = [] {
    char pattern[] = "/tmp/bench-economy-XXXXXX";
    const fs::path folder = ::mkdtemp(pattern);
    const fs::path bundle = folder / "AOS" / "1" / "scripts";
    fs::create_directories(bundle.parent_path());
    int error = 0;
    zip_t* zip = zip_open(bundle.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    std::vector<std::string> texts;
    texts.reserve(64);
    const fs::path scripts = fs::path(GLIMMERHAVEN_GAME_TABLES_DIR) / "Scripts";
    for (const auto& entry : fs::recursive_directory_iterator(scripts)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      texts.push_back(text.str());
      std::string name = entry.path().lexically_relative(scripts).generic_string();
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      zip_file_add(zip, ("scripts/" + name).c_str(), zip_source_buffer(zip, texts.back().data(), texts.back().size(), 0),
                   ZIP_FL_OVERWRITE);
    }
    zip_close(zip);
    server::ContentLibrary library(folder, [] { return std::optional<int>(); });
    auto current = library.Current();
    fs::remove_all(folder);
    return current;
  }();
  return tables;
}

// A player in the middle of the story with a full mailbox and a few hundred items.
json::object Document() {
  json::object document = json::parse(R"({"ITEM_DATA":{"304":500,"305":3000,"302":4,"601":1},
    "PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1003,"CHOICE_SELECT":{"0":10020101},"PURCHASE_SELECT":{},
      "CLEAR_EPISODE_COUNT":3,"SELECT_DATA":{}},"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":40}},
    "MAIL":{},"PURCHASE":{},"LOGIN_DATA":{"LOGIN_COMPENSATION_DT":1}})")
                              .as_object();
  json::object& mails = document["MAIL"].as_object();
  for (int id = 1; id <= 200; ++id)
    mails[std::to_string(id)] = json::object{{"TYPE", 1}, {"MAIL_ID", id}, {"OBTAIN_DT", 5}, {"REWARD", json::array{}}};
  return document;
}

void Judge(benchmark::State& state, const char* packet_text) {
  const json::object document = Document();
  const json::object packet = json::parse(packet_text).as_object();
  const std::shared_ptr<const server::ContentTables> tables = Tables();
  const server::EconomyContext context{tables.get(), kNow, 0, {}};
  for (auto _ : state) {
    server::EconomyVerdict verdict = server::JudgePacket(document, packet, context);
    benchmark::DoNotOptimize(verdict);
  }
}

BENCHMARK_CAPTURE(Judge, offerwall_rubies,
                  R"({"ITEM_DATA":{"304":501},"LOG":{"USED":"FREE_CHARGE","304":{"QTY":1,"QTY_BEFORE":500,"QTY_AFTER":501}}})");
BENCHMARK_CAPTURE(Judge, shop_purchase,
                  R"({"PURCHASE":{"701":{"1718000000000":""}},"ITEM_DATA":{"304":490,"305":3070},
                      "LOG":{"USED":"SHOP","304":{"QTY":-10,"QTY_BEFORE":500,"QTY_AFTER":490},
                             "305":{"QTY":70,"QTY_BEFORE":3000,"QTY_AFTER":3070}}})");
BENCHMARK_CAPTURE(Judge, free_choice,
                  R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"1":10030101},"LAST_INDEX":14},
                      "FAVOR_DATA":{"4":{"CHAR_CODE":4,"MIN":3}}})");
BENCHMARK_CAPTURE(Judge, episode_completion,
                  R"({"PLAYER_EPISODE_DATA":{"DIRECTION_INDEX":1004,"CHOICE_SELECT":null,"LAST_INDEX":0,
                      "CLEAR_EPISODE_COUNT":4,"IS_EPISODE_REWARD":true,"SELECT_DATA":{"1003":{"0":10020101}}},
                      "MAIL":{"1718000000000":{"TYPE":1,"MAIL_ID":"1718000000000","REWARD":[{"ITEM_CODE":403,"QTY":1}]}},
                      "PUZZLE_REWARD":{"403":1718000000000}})");
BENCHMARK_CAPTURE(
    Judge, forged_shop_purchase,
    R"({"ITEM_DATA":{"304":1000000},"LOG":{"USED":"SHOP","304":{"QTY":999500,"QTY_BEFORE":500,"QTY_AFTER":1000000}}})");

}  // namespace

BENCHMARK_MAIN();
