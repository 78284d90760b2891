// The content tables as a downloaded Scripts bundle brings them, read into their records.
#include <cstdint>
#include <string>

#include "data/DataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DataManager::ParseTable<ShopData>(text, "Scripts/SHOP");
  DataManager::ParseTable<TutorialData>(text, "Scripts/TUTORIAL");
  DataManager::ParseTable<AttendanceData>(text, "Scripts/ATTENDANCE");
  DataManager::ParseTable<EventTableData>(text, "Scripts/EVENT");
  DataManager::ParseTable<PuzzleData>(text, "Scripts/PUZZLE");
  return 0;
}
