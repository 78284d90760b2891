// An episode script as a downloaded Scripts bundle brings it, in each language's member.
#include <cstdint>
#include <string>

#include "vn/script/ScriptReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* language : {"KOREAN", "ENGLISH"}) {
    std::string error;
    Farlane::ScriptReader::ParseToEpisodeData(text, language, "Scripts/Episode/fuzz", &error);
  }
  return 0;
}
