#include "host/Random.h"

#include <optional>
#include <random>

namespace host {
namespace {
std::optional<std::uint32_t> g_Seed;
std::uint32_t g_Made = 0;
}  // namespace

void SetRandomSeed(std::uint32_t seed) {
  g_Seed = seed;
  g_Made = 0;
}

std::uint32_t NextRandomSeed() {
  if (!g_Seed) return std::random_device{}();
  // Engines are made in the order the game first needs them, which a script fixes.
  return *g_Seed + g_Made++;
}

}  // namespace host
