/*
 * Answers whether a layer is still stacked by comparing addresses alone, so a pointer to a
 * destroyed layer is never dereferenced.
 */
#include "vn/player/StageLayerSlot.h"

#include <algorithm>

#include "framework/GameManager.h"

namespace Farlane {

bool IsRegisteredLayer(const SLayer* layer) {
  if (!layer || !GameManager::HasInstance()) return false;
  const auto layers = GameManager::Instance().Layers();
  return std::any_of(layers.begin(), layers.end(), [&](const auto& entry) { return entry.second == layer; });
}

}  // namespace Farlane
