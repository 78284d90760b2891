#include "screens/tutorial/TutorialRules.h"

#include <algorithm>
#include <set>

namespace tutorial {

namespace {

constexpr float kZERO_SQUARED = 1e-10f;

bool IsZero(float x, float y) { return x * x + y * y < kZERO_SQUARED; }

}  // namespace

namespace {

const KindScreen* RowOf(kTUTORIAL kind) {
  const auto row =
      std::find_if(kKIND_SCREENS.begin(), kKIND_SCREENS.end(), [kind](const KindScreen& s) { return s.kind == kind; });
  return row == kKIND_SCREENS.end() ? nullptr : &*row;
}

}  // namespace

std::string_view ScreenOf(kTUTORIAL kind) {
  const KindScreen* row = RowOf(kind);
  return row ? row->layer : std::string_view{};
}

std::string_view PopUpOf(kTUTORIAL kind) {
  const KindScreen* row = RowOf(kind);
  return row ? row->popUp : std::string_view{};
}

std::size_t FinishedKindCount(const std::vector<int>& finished) {
  std::set<int> kinds;
  for (int value : finished)
    if (std::any_of(kKIND_SCREENS.begin(), kKIND_SCREENS.end(),
                    [value](const KindScreen& s) { return static_cast<int>(s.kind) == value; }))
      kinds.insert(value);
  return kinds.size();
}

bool HasTarget(const TutorialData& step) { return !IsZero(step.TARGET.X, step.TARGET.Y); }

bool ShowsTalkBox(const TutorialData& step) { return HasTarget(step) || !IsZero(step.TALKBOX.X, step.TALKBOX.Y); }

std::optional<float> HandRotation(int direction) {
  switch (direction) {
    case 0: return std::nullopt;
    case 1: return -180.f;
    case 3: return -90.f;
    case 4: return 90.f;
    default: return 0.f;
  }
}

host::Vec2 DesignToScreen(host::Vec2 design, host::Vec2 deviceSize, host::Vec2 designSize, host::Vec2 ratio) {
  // The device shows designSize × ratio design units centred on the design's origin.
  const host::Vec2 shown{designSize.x * ratio.x, designSize.y * ratio.y};
  if (shown.x <= 0 || shown.y <= 0) return {};
  return {(design.x + shown.x * 0.5f) * deviceSize.x / shown.x, (shown.y * 0.5f - design.y) * deviceSize.y / shown.y};
}

}  // namespace tutorial
