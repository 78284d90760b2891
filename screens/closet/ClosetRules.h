#pragma once
// The closet's rules apart from its widgets: which state an outfit's button shows, the favor
// message a change of outfit earns, and the outfit achievements.
#include <optional>
#include <vector>

#include "data/TableData.h"

namespace closet {

enum class kCLOTHES_STATE { Worn, Owned, ForSale };

// Worn beats owned; a default outfit is owned even when the player holds none of it.
kCLOTHES_STATE ClothesStateOf(const ClothesData& row, int wornIndex, bool isTaken);

// The favor message of a change from an outfit with bonus `previous` to one with bonus `next`:
// the server text and the amount, or nothing when the favor stays.
struct FavorMessage {
  int text = 0;
  int amount = 0;
  bool operator==(const FavorMessage&) const = default;
};
inline constexpr int kTEXT_FAVOR_UP = 10039;
inline constexpr int kTEXT_FAVOR_DOWN = 10040;
std::optional<FavorMessage> FavorChangeMessage(int previous, int next);

// The outfits held (item code and count) against the wardrobe: the first purchase is reached
// once any outfit for sale is held, the fashion leader once every one of them is.
struct OutfitAchievements {
  bool firstPurchase = false;
  bool fashionLeader = false;
};
OutfitAchievements OutfitAchievementsOf(const std::vector<ItemData>& heldOutfits, const std::vector<ClothesData>& wardrobe);

}  // namespace closet
