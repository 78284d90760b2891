#include "screens/closet/ClosetRules.h"

#include <algorithm>

namespace closet {

kCLOTHES_STATE ClothesStateOf(const ClothesData& row, int wornIndex, bool isTaken) {
  if (row.INDEX == wornIndex) return kCLOTHES_STATE::Worn;
  if (isTaken || row.DEFAULT == 1) return kCLOTHES_STATE::Owned;
  return kCLOTHES_STATE::ForSale;
}

std::optional<FavorMessage> FavorChangeMessage(int previous, int next) {
  if (next < previous) return FavorMessage{kTEXT_FAVOR_DOWN, previous - next};
  if (next > previous) return FavorMessage{kTEXT_FAVOR_UP, next - previous};
  return std::nullopt;
}

OutfitAchievements OutfitAchievementsOf(const std::vector<ItemData>& heldOutfits, const std::vector<ClothesData>& wardrobe) {
  // Only outfits for sale count on both sides: a default outfit held as an item would otherwise
  // push the count past the wardrobe's and the leader would never be reached.
  const auto forSale = [&](int code) {
    return std::any_of(wardrobe.begin(), wardrobe.end(), [&](const ClothesData& r) { return r.INDEX == code && r.DEFAULT != 1; });
  };
  const auto held = std::count_if(heldOutfits.begin(), heldOutfits.end(),
                                  [&](const ItemData& item) { return item.QTY > 0 && forSale(item.ITEM_CODE); });
  const auto sold = std::count_if(wardrobe.begin(), wardrobe.end(), [](const ClothesData& r) { return r.DEFAULT != 1; });
  return {held > 0, sold > 0 && held >= sold};
}

}  // namespace closet
