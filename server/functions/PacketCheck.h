#pragma once

// The shape every update packet must have before anything of it is applied: which top-level keys
// a client may send, where null may stand, the type and range of every value, and size caps.

#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// Game-level error codes of the answers.
namespace game_error {
inline constexpr int kMalformed = 1;
inline constexpr int kWrongUser = 2;
inline constexpr int kNoDocument = 3;
inline constexpr int kRejected = 4;
inline constexpr int kBanned = 5;
inline constexpr int kServerFault = 9;
inline constexpr int kInUseElsewhere = 1000;
}  // namespace game_error

inline constexpr std::int64_t kLargestQuantity = 2147483647;
inline constexpr std::size_t kLargestPacketBytes = 64 * 1024;

struct PacketFault {
  int error = game_error::kMalformed;
  std::string where;   // "ITEM_DATA.304"
  std::string reason;  // "is -5, not in 0...2147483647"
};

// An integer given as a JSON number or as decimal text (at most 19 digits).
std::optional<std::int64_t> ReadInteger(const boost::json::value& value);

// Nothing when the packet may be applied.
std::optional<PacketFault> CheckPacket(const boost::json::object& packet);

}  // namespace server
