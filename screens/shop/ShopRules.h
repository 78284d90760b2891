#pragma once
// The shop's rules apart from its widgets: which rows a tab lists and in what order, when a row
// is sold out, how long the player waits for the next rewarded ad and how the wait reads, whether
// an ad may be watched now, and the share each puzzle piece has in a random-piece box.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/TableData.h"

namespace shop {

// The two rows that reward a visit to the game's pages once, instead of selling something.
constexpr int kTWITTER = 322;
constexpr int kFACEBOOK = 323;

bool IsFollowRow(const ShopData& row);
// A follow row is rewarded once it was taken, and is then no longer listed.
bool IsRewardedFollow(const ShopData& row, int purchaseCount);
// A cap of 0 or less never sells out.
bool IsSoldOut(const ShopData& row, int purchaseCount);
// The purchase-count label shows for every capped row (a negative cap counts as capped).
bool ShowsPurchaseCount(const ShopData& row);

struct ListedRow {
  const ShopData* row;
  bool soldOut;
};
// The rows of `tab` in ascending SORT_ORDER: the available first, then the sold-out in the same
// order; rewarded follow rows are left out.
std::vector<ListedRow> RowsOfTab(const std::vector<ShopData>& rows, kTAB tab, const std::function<int(int index)>& purchaseCount);

// Seconds left before the next ad: the last ad's time plus the wait, against the server's clock,
// both epoch milliseconds; 0 when no ad was watched yet.
double AdWaitSeconds(std::int64_t nowMs, std::int64_t lastAdMs, int waitMinutes);
// "mm:ss" of a positive wait, whole seconds; the minutes may run past two digits ("100:00").
std::string WaitLabel(double seconds);

enum class kAD_GATE { Open, Waiting, DailyCapReached };
// A running wait comes first; the daily cap blocks at any count from the cap on, so a cap lowered
// below what was already watched today blocks too.
kAD_GATE AdGate(double waitSeconds, int watchedToday, int dailyCap);

// The share of one piece among `pieceCount` equally likely ones, in percent, truncated to two
// decimals in single precision (24 pieces: 4.16); 0 for no piece.
float PieceShare(std::size_t pieceCount);
// The share in its shortest form: "4.16", "33.33", "100".
std::string ShareText(float share);

}  // namespace shop
