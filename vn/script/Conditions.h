#pragma once
// The condition rule of episodes and choice options: a list of If entries combined by an OR flag.
#include <functional>
#include <vector>

#include "vn/script/ScriptRecords.h"

namespace Farlane {

// What the conditions test, supplied by the caller (the player's data, the open screens).
struct ConditionFacts {
  std::function<int(int characterCode)> favorOf;  // the favor value (MIN) of a character
  std::function<bool(int itemCode)> ownsClothes;
  int popupCharacter = 0;    // the character shown in the character pop-up
  int specialCharacter = 0;  // the character chosen in the special mode
};

// A None entry makes the list true at once. With orFlag 0 the first false entry makes it false;
// otherwise every entry is evaluated and the last result counts. Types without a test leave the
// running result; an empty list is false.
bool CheckIFData(int orFlag, const std::vector<If>& conditions, const ConditionFacts& facts);

}  // namespace Farlane
