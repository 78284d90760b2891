// glimmerhaven-load: signs up players and drives "onUpdateUserData" calls against a server (or
// several servers sharing one database, the players spread over them in turn), then prints one
// JSON line with the rate and latency of the acknowledged updates.
//
// A player whose update went unanswered (the server died, the call failed) reads its document
// again before the next one, so that it goes on from what the server stored; --uncertain lists
// those updates, which the server may or may not have stored. With --every-ms each player makes
// one call per period instead of one after another (an update, or the read after a failed one),
// and the latencies are those of every call that got an answer, a refusal included: the figures
// of a player that must be served throughout.

#include "server/Clock.h"
#include "server/functions/ServiceReports.h"
#include "server/http/HttpClient.h"

#include <fmt/format.h>
#include <fmt/ostream.h>
#include <CLI/CLI.hpp>
#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace {

namespace json = boost::json;
using Clock = std::chrono::steady_clock;

struct Player {
  std::string uid;
  std::string token;
  std::string session;
  std::int64_t rubies = 0;
  std::int64_t acknowledged = 0;
  std::int64_t uncertain = 0;
  bool stale = false;  // an update failed: the stored document must be read again
};

std::optional<json::object> ResultOf(const server::HttpClient::Reply& reply) {
  if (reply.status != 200) {
    return std::nullopt;
  }
  boost::system::error_code error;
  const json::value body = json::parse(reply.body, error);
  const auto* result =
      !error && body.is_object() ? body.as_object().if_contains("result") : nullptr;
  if (result == nullptr || !result->is_string()) {
    return std::nullopt;
  }
  json::value answer = json::parse(result->as_string(), error);
  if (error || !answer.is_object()) {
    return std::nullopt;
  }
  return std::move(answer.as_object());
}

// Rubies the offerwall reports for each player: more than one run credits one at a time.
constexpr std::int64_t kOfferedRubies = 100'000;

// The offerwall service's report of an offer completed by the player, signed with `report_key`,
// so that the server credits the free-charge rubies the updates ask for.
bool ReportOffer(server::HttpClient& client, const Player& player, const std::string& report_key) {
  const std::string report = json::serialize(json::object{{"user", player.uid},
                                                          {"offer", "load"},
                                                          {"rubies", kOfferedRubies},
                                                          {"at", server::NowMs()}});
  return client
             .Post(std::string(server::ServiceReports::kOfferPath),
                   server::ServiceReports::SignedBody(report_key, report))
             .status == 200;
}

// The player's document, which opens a new session; none when the server did not give it.
std::optional<json::object> FetchDocument(server::HttpClient& client, Player& player) {
  auto answer = ResultOf(client.Post(
      "/functions/onGetAll",
      json::serialize(json::object{{"data", {{"UUID", player.uid}, {"LOCAL_DT", "0"}}}}),
      player.token));
  if (answer) {
    player.session = std::to_string(answer->at("DT").as_int64());
  }
  return answer;
}

bool SignIn(server::HttpClient& client, Player& player, const std::string& report_key) {
  const auto reply = client.Post("/auth/signUp", "{}");
  if (reply.status != 200) {
    return false;
  }
  const json::object session = json::parse(reply.body).as_object();
  player.uid = std::string(session.at("localId").as_string());
  player.token = std::string(session.at("idToken").as_string());
  return FetchDocument(client, player) &&
         (report_key.empty() || ReportOffer(client, player, report_key));
}

// Reads the player's document again: a new session, and the rubies as stored.
bool Resync(server::HttpClient& client, Player& player) {
  const std::optional<json::object> answer = FetchDocument(client, player);
  if (!answer) {
    return false;
  }
  const json::value* items = answer->if_contains("ITEM_DATA");
  const json::value* rubies =
      items != nullptr && items->is_object() ? items->as_object().if_contains("304") : nullptr;
  player.rubies = rubies != nullptr && rubies->is_int64() ? rubies->as_int64() : 0;
  player.stale = false;
  return true;
}

// One ruby more, as a free-charge reward: the smallest packet that touches items and the ledger.
std::string UpdateBody(const Player& player) {
  const json::object packet{
      {"ITEM_DATA", {{"304", player.rubies + 1}}},
      {"LOG",
       {{"USED", "FREE_CHARGE"},
        {"304", {{"QTY", 1}, {"QTY_BEFORE", player.rubies}, {"QTY_AFTER", player.rubies + 1}}}}}};
  return json::serialize(json::object{
      {"data",
       {{"UUID", player.uid}, {"DT", player.session}, {"PACKET", json::serialize(packet)}}}});
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"glimmerhaven-load: update load against a glimmerhaven-server"};
  std::vector<std::string> urls;
  int connections = 1;
  double seconds = 5;
  std::string acknowledged_file;
  std::string uncertain_file;
  int every_ms = 0;
  app.add_option("--server", urls, "http://HOST:PORT, once for each server")->required();
  app.add_option("--connections", connections, "parallel players, one connection each")
      ->check(CLI::Range(1, 4096));
  app.add_option("--seconds", seconds, "how long to drive updates")->check(CLI::Range(0.1, 3600.0));
  app.add_option("--acknowledged", acknowledged_file,
                 "write \"uid count\" lines: the updates each player had acknowledged");
  std::string report_key_file;
  app.add_option("--report-key", report_key_file,
                 "the key the server's offerwall reports are signed with (its ads-report.key): "
                 "each player's free-charge rubies are then reported first, as the server "
                 "credits only reported offers")
      ->check(CLI::ExistingFile);
  app.add_option("--uncertain", uncertain_file,
                 "write \"uid count\" lines: the updates each player sent without an answer");
  app.add_option("--every-ms", every_ms, "one update per player every so many milliseconds")
      ->check(CLI::Range(1, 60000));
  CLI11_PARSE(app, argc, argv);
  std::string report_key;
  if (!report_key_file.empty()) {
    std::ifstream in(report_key_file, std::ios::binary);
    std::getline(in, report_key);
    if (report_key.empty()) {
      fmt::print(stderr, "--report-key {}: no key in the file\n", report_key_file);
      return 2;
    }
  }
  std::vector<server::ServerAddress> addresses;
  for (const std::string& url : urls) {
    const std::optional<server::ServerAddress> address = server::ParseServerUrl(url);
    if (!address) {
      fmt::print(stderr, "--server {}: expected http://HOST:PORT\n", url);
      return 2;
    }
    addresses.push_back(*address);
  }

  std::atomic<std::uint64_t> errors{0};
  std::atomic<std::uint64_t> unanswered{0};  // calls that got no answer at all
  double longest_unserved_ms = 0;            // the longest a player went unserved
  std::mutex latencies_mutex;
  std::vector<double> latencies;
  std::vector<Player> players(static_cast<std::size_t>(connections));
  const auto start = Clock::now();
  const auto end =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < players.size(); ++i) {
    threads.emplace_back([&, i] {
      Player& player = players[i];
      server::HttpClient client(addresses[i % addresses.size()]);
      std::vector<double> mine;
      // The longest stretch this player went without a call the server served.
      auto last_served = Clock::now();
      double longest_unserved = 0;
      const auto served = [&] {
        const auto now = Clock::now();
        longest_unserved = std::max(
            longest_unserved, std::chrono::duration<double, std::milli>(now - last_served).count());
        last_served = now;
      };
      bool signed_in = false;
      const auto period = std::chrono::milliseconds(every_ms);
      auto due = Clock::now();
      while (Clock::now() < end) {
        bool sending = false;
        try {
          if (!signed_in) {
            signed_in = SignIn(client, player, report_key);
            if (!signed_in) {
              errors++;
              std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            due = Clock::now();
            continue;
          }
          if (every_ms > 0) {
            std::this_thread::sleep_until(due);
            due = std::max(due + period, Clock::now());
          }
          const auto sent = Clock::now();
          const auto answered = [&] {
            mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
          };
          if (player.stale) {
            const bool resynced = Resync(client, player);
            if (every_ms > 0) {
              answered();
            }
            if (resynced) {
              served();
            } else {
              errors++;
              std::this_thread::sleep_for(std::chrono::milliseconds(every_ms > 0 ? 0 : 20));
            }
            continue;
          }
          // A clear refusal stored nothing; a call without an answer may have been stored.
          player.stale = true;
          sending = true;
          const auto reply =
              client.Post("/functions/onUpdateUserData", UpdateBody(player), player.token);
          const auto answer = ResultOf(reply);
          const auto* error = answer ? answer->if_contains("ERROR") : nullptr;
          if (error == nullptr || !error->is_int64() || error->as_int64() != 0) {
            errors++;
            if (reply.status != 200) {
              player.uncertain++;
            }
            if (every_ms > 0) {
              answered();
            }
            continue;
          }
          answered();
          served();
          player.stale = false;
          player.rubies = answer->at("ITEM_DATA").at("304").as_int64();
          player.acknowledged++;
        } catch (const std::exception&) {
          errors++;
          unanswered++;
          if (sending) {
            player.uncertain++;
          }
          if (every_ms == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
        }
      }
      served();  // the stretch up to the end counts too
      std::lock_guard lock(latencies_mutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
      longest_unserved_ms = std::max(longest_unserved_ms, longest_unserved);
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::sort(latencies.begin(), latencies.end());
  const auto percentile = [&](double p) {
    if (latencies.empty()) {
      return 0.0;
    }
    const auto index = static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1));
    return latencies[index];
  };
  if (!uncertain_file.empty()) {
    std::ofstream out(uncertain_file);
    for (const Player& player : players) {
      if (!player.uid.empty()) {
        fmt::print(out, "{} {}\n", player.uid, player.uncertain);
      }
    }
  }
  if (!acknowledged_file.empty()) {
    std::ofstream out(acknowledged_file);
    for (const Player& player : players) {
      if (!player.uid.empty()) {
        fmt::print(out, "{} {}\n", player.uid, player.acknowledged);
      }
    }
  }
  fmt::print(
      "{{\"updates_per_s\":{:.1f},\"p50_ms\":{:.3f},\"p99_ms\":{:.3f},\"errors\":{},"
      "\"updates\":{},\"connections\":{},\"seconds\":{:.2f},\"worst_ms\":{:.3f},\"unanswered\":{},"
      "\"longest_unserved_ms\":{:.1f}}}"
      "\n",
      static_cast<double>(latencies.size()) / elapsed, percentile(0.5), percentile(0.99),
      errors.load(), latencies.size(), connections, elapsed, percentile(1.0), unanswered.load(),
      longest_unserved_ms);
  return 0;
}
