#pragma once
// The tutorial's rules that need no screen: which screen each kind explains and locks, which
// kinds a player has finished, where a step's talk box and pointing hand go, and where a step's
// target point lies on the device screen.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "data/Enumerations.h"
#include "data/TableData.h"
#include "host/Math.h"

namespace tutorial {

// The screen a kind explains: the layer class that takes its lock (`DirectionTutorial`) and
// whose widgets the steps lift; empty for a kind that locks nothing. A kind may also open a
// pop-up from its screen whose widgets its later steps lift (the hotel's room opens the
// character's gift list).
struct KindScreen {
  kTUTORIAL kind;
  std::string_view layer;
  std::string_view popUp = {};
};
inline constexpr std::array<KindScreen, 6> kKIND_SCREENS = {{
    {kTUTORIAL::Lobby, "UILobby"},
    {kTUTORIAL::Explore, "UIExplore"},
    {kTUTORIAL::Special, ""},
    {kTUTORIAL::Critical, "UILobby"},
    {kTUTORIAL::Hotel, "UIHotel", "UICharacterPopup"},
    {kTUTORIAL::Roulette, "UIRoulette"},
}};
std::string_view ScreenOf(kTUTORIAL kind);
std::string_view PopUpOf(kTUTORIAL kind);

// How many of the known kinds the list holds, each counted once: duplicates and numbers that
// name no kind do not count.
std::size_t FinishedKindCount(const std::vector<int>& finished);

// The talk box shows at a position other than (0, 0), and always on a step with a target.
bool ShowsTalkBox(const TutorialData& step);
bool HasTarget(const TutorialData& step);
// The pointing hand's turn in degrees for its direction, or nothing for direction 0 (no hand).
std::optional<float> HandRotation(int direction);

// A point of the 720 × 1280 design on the device screen (pixels, y down), through the screen
// fit: `ratio` is how much more design surface the device shows along each axis.
host::Vec2 DesignToScreen(host::Vec2 design, host::Vec2 deviceSize, host::Vec2 designSize, host::Vec2 ratio);

}  // namespace tutorial
