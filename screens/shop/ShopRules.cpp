#include "screens/shop/ShopRules.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace shop {

namespace {
constexpr std::int64_t kMS_PER_MINUTE = 60'000;
constexpr double kMS_PER_SECOND = 1000.0;
}  // namespace

bool IsFollowRow(const ShopData& row) { return row.INDEX == kTWITTER || row.INDEX == kFACEBOOK; }

bool IsRewardedFollow(const ShopData& row, int purchaseCount) { return IsFollowRow(row) && purchaseCount != 0; }

bool IsSoldOut(const ShopData& row, int purchaseCount) { return row.MAX_PURCHASE > 0 && purchaseCount >= row.MAX_PURCHASE; }

bool ShowsPurchaseCount(const ShopData& row) { return row.MAX_PURCHASE != 0; }

std::vector<ListedRow> RowsOfTab(const std::vector<ShopData>& rows, kTAB tab,
                                 const std::function<int(int index)>& purchaseCount) {
  std::vector<const ShopData*> ofTab;
  for (const ShopData& row : rows)
    if (row.TAB == tab) ofTab.push_back(&row);
  std::stable_sort(ofTab.begin(), ofTab.end(),
                   [](const ShopData* a, const ShopData* b) { return a->SORT_ORDER < b->SORT_ORDER; });
  std::vector<ListedRow> available, soldOut;
  for (const ShopData* row : ofTab) {
    const int count = purchaseCount(row->INDEX);
    if (IsRewardedFollow(*row, count)) continue;
    (IsSoldOut(*row, count) ? soldOut : available).push_back({row, IsSoldOut(*row, count)});
  }
  available.insert(available.end(), soldOut.begin(), soldOut.end());
  return available;
}

double AdWaitSeconds(std::int64_t nowMs, std::int64_t lastAdMs, int waitMinutes) {
  if (lastAdMs == 0) return 0;
  const std::int64_t end = lastAdMs + std::int64_t{waitMinutes} * kMS_PER_MINUTE;
  return static_cast<double>(end - nowMs) / kMS_PER_SECOND;
}

std::string WaitLabel(double seconds) {
  const long long whole = seconds > 0 ? static_cast<long long>(seconds) : 0;
  return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

kAD_GATE AdGate(double waitSeconds, int watchedToday, int dailyCap) {
  if (waitSeconds > 0) return kAD_GATE::Waiting;
  if (watchedToday >= dailyCap) return kAD_GATE::DailyCapReached;
  return kAD_GATE::Open;
}

float PieceShare(std::size_t pieceCount) {
  if (pieceCount == 0) return 0;
  const float share = 100.f / static_cast<float>(pieceCount) * 100.f;
  return std::trunc(share) / 100.f;
}

std::string ShareText(float share) { return fmt::format("{}", share); }

}  // namespace shop
