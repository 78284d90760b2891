#include "vn/script/Conditions.h"

#include "data/Enumerations.h"

namespace Farlane {

namespace {

int FavorOf(const ConditionFacts& facts, int characterCode) { return facts.favorOf ? facts.favorOf(characterCode) : 0; }

}  // namespace

bool CheckIFData(int orFlag, const std::vector<If>& conditions, const ConditionFacts& facts) {
  bool result = false;
  for (const If& condition : conditions) {
    switch (static_cast<kIF_TYPE>(condition.NEED_TYPE)) {
      case kIF_TYPE::None: return true;
      // An "item" condition tests the favor of the character in the character pop-up: the
      // content is written for that rule.
      case kIF_TYPE::Item: result = FavorOf(facts, facts.popupCharacter) >= condition.NEED_QTY; break;
      case kIF_TYPE::Clothes: result = facts.ownsClothes && facts.ownsClothes(condition.NEED_INDEX); break;
      case kIF_TYPE::Favor: result = FavorOf(facts, condition.NEED_INDEX) >= condition.NEED_QTY; break;
      case kIF_TYPE::Character: result = facts.specialCharacter == condition.NEED_INDEX; break;
      default: continue;
    }
    if (orFlag == 0 && !result) return false;
  }
  return result;
}

}  // namespace Farlane
