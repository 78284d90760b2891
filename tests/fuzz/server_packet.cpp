// An "onUpdateUserData" packet as the server takes it: parsed, checked, and when it passes,
// applied to a player's document.
#include <boost/json.hpp>

#include <cstdint>
#include <string>

#include "server/functions/PacketCheck.h"
#include "server/functions/PlayerDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  boost::system::error_code error;
  boost::json::value packet = boost::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (error || !packet.is_object()) return 0;
  if (server::CheckPacket(packet.as_object())) return 0;
  boost::json::object document = server::NewPlayerDocument();
  server::StartSession(document, 1'700'000'000'000, 9 * 3'600'000);
  server::ApplyPacket(document, packet.as_object(), 1'700'000'100'000);
  return 0;
}
