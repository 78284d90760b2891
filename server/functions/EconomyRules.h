#pragma once

// What the game's rules allow a packet to change. Every update packet is one request of the game
// (a purchase, a reward, a choice, ...): it is recognised by the reason of its item log and the
// keys it touches, and the rule of that request checks it against the content tables and the
// player's stored document before anything is stored. A packet that no rule recognises, or that
// its rule refuses, is refused whole.
//
// Next to the game's own sections the document keeps the server's bookkeeping under "ECONOMY"
// (proven advertisement views and offerwall offers not yet used, daily sums of rewards); clients
// cannot send that key.

#include "server/functions/ContentTables.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace server {

struct EconomyLimits {
  std::int64_t free_charge_rubies_per_day = 2000;  // offerwall credits a day
  std::int64_t clicker_prizes_per_day = 100;
  // Between two clicker prizes: the next object comes once the last one's 1.6 s hiding clip
  // has played, so an honest player can take prizes about that often.
  std::int64_t clicker_gap_ms = 1500;
};

struct EconomyContext {
  const ContentTables* tables = nullptr;  // null: no content is in service
  std::int64_t now_ms = 0;
  std::int64_t tz_offset_ms = 0;
  EconomyLimits limits;
};

struct EconomyVerdict {
  std::string request;                 // the recognised request, "unknown" when none
  std::optional<std::string> refusal;  // why the rules do not allow it
  bool uses_ad_view = false;           // an advertisement reward: takes one proven view
  std::int64_t free_charge = 0;        // offerwall rubies credited, taken from reported offers
  bool clicker_prize = false;
};

EconomyVerdict JudgePacket(const boost::json::object& document, const boost::json::object& packet,
                           const EconomyContext& context);

// Books what an applied packet used up (views, daily sums) into the document's bookkeeping.
void BookPacket(boost::json::object& document, const EconomyVerdict& verdict,
                const EconomyContext& context);

// Adds a proven advertisement view; false when that view was recorded before.
bool AddAdView(boost::json::object& document, const std::string& view_id, std::int64_t now_ms);

// Adds an offer the offerwall reported completed, worth `rubies`; false when that offer was
// recorded before.
bool AddCompletedOffer(boost::json::object& document, const std::string& offer_id,
                       std::int64_t rubies, std::int64_t now_ms);

// The names of every request a rule exists for (for the metrics and the tests).
const std::vector<std::string>& EconomyRequests();

}  // namespace server
