#pragma once
// A registered stage layer as the script player holds it: the layer stack may pop and destroy it
// (a screen reset), so every use first asks the stack whether it is still registered.
#include "framework/SLayer.h"

namespace Farlane {

// Whether the layer stack still holds this layer.
bool IsRegisteredLayer(const SLayer* layer);

template <class Base>
class StageLayerSlot {
 public:
  Base* Get() const { return m_Layer && IsRegisteredLayer(m_Layer) ? m_Layer : nullptr; }
  void Set(Base* layer) { m_Layer = layer; }
  void Forget() { m_Layer = nullptr; }

 private:
  Base* m_Layer = nullptr;
};

}  // namespace Farlane
