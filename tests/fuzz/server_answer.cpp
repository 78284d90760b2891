// The server's answers as the data manager takes them: the sign-in document, then an update
// answer merged into it. The input is split at its first NUL byte into the two.
#include <cstdint>
#include <string>

#include "data/DataManager.h"
#include "host/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  static host::World world;  // the managers live on scene objects
  DataManager& manager = DataManager::Instance();
  if (split == std::string_view::npos) {
    manager.SetUserData(input, kLOGIN_TYPE::Guest);
    return 0;
  }
  if (manager.SetUserData(input.substr(0, split), kLOGIN_TYPE::Guest)) manager.UpdateUserData(input.substr(split + 1));
  return 0;
}
