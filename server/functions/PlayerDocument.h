#pragma once

// A player's document in its wire shape: the whole of it for a new player, the start of a
// session, and applying a checked update packet key by key.

#include "server/store/Store.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

// The stored document's format, in its "DOC_FORMAT"; documents of the first format have none.
// A later change of the document's shape raises it and migrates older documents when they are
// opened, instead of guessing from the fields.
inline constexpr std::int64_t kDocumentFormat = 1;

boost::json::object NewPlayerDocument();

// Brings a stored document to this server's format; false, leaving it as it was, when it is of
// a newer format than this server reads (a server of an older release must not misread it).
bool UpgradeDocument(boost::json::object& document);

// What a first sign-in may carry over from the prologue played before it.
struct Prologue {
  std::optional<std::string> player_name;
  std::optional<std::int64_t> direction_index;
  std::optional<std::int64_t> last_index;
};

// Takes the prologue only while the document shows no progress of its own.
void ApplyPrologue(boost::json::object& document, const Prologue& prologue);

// Counts the connection, opens the daily reward when a new local day began since the last one
// was taken, and stores the new session stamp DT = max(now, DT + 1), which it returns.
std::int64_t StartSession(boost::json::object& document, std::int64_t now_ms,
                          std::int64_t tz_offset_ms);

// A player name is 1 to 24 letters or digits once trimmed; nothing when it is not.
std::optional<std::string> CleanPlayerName(const std::string& name);

struct AppliedPacket {
  int error = 0;
  std::string reason;
  // The keys applied with the values the server holds afterwards, for the client to take over.
  boost::json::object answer;
  std::vector<LedgerEntry> ledger;
};

// packet must have passed CheckPacket. On error the document may be half changed and must be
// thrown away.
AppliedPacket ApplyPacket(boost::json::object& document, const boost::json::object& packet,
                          std::int64_t now_ms);

}  // namespace server
