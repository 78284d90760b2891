#pragma once
// How an illustration is named and when its episode can be replayed: the number of a
// character's illustration of a kind, the thumbnail's sprite name, and which kinds offer replay.
#include <string>
#include <vector>

#include "data/Enumerations.h"
#include "data/TableData.h"
#include "data/UserData.h"

namespace illust {

constexpr kILLUST kKINDS[] = {kILLUST::Vip, kILLUST::Deviance, kILLUST::Ending, kILLUST::Memory};

// "80", the character, the kind in two digits: character 3, kind 1 is 80301.
int IllustNumber(int charCode, kILLUST kind);
// "illust03_02", with "_off" while the illustration is not obtained.
std::string ThumbnailName(int charCode, kILLUST kind, bool unlocked);
// The lock text of a kind: 1000 for Vip up to 1003 for Memory.
constexpr int LockText(kILLUST kind) { return 1000 + static_cast<int>(kind) - 1; }
// An obtained Ending always offers its replay, a Memory never; Vip and Deviance once the
// player's saved choices hold the replayed episode. Without a replay row nothing is offered.
bool OffersReplay(kILLUST kind, const ReplayData* replay, const std::vector<SaveSelect>& savedChoices);

}  // namespace illust
