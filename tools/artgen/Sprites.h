#pragma once
// The placeholder pictures: the common UI atlas, the item atlas and the hotel puzzle atlas,
// each a PNG with its JSON index under <out>/Atlas/.
#include <string>

namespace artgen {

bool WriteAtlases(const std::string& outDir, const std::string& fontFile, std::string& error);

}  // namespace artgen
