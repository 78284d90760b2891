#include "framework/GameManager.h"

#include <boost/core/demangle.hpp>

#include <algorithm>
#include <utility>

#include "framework/PoolManager.h"
#include "host/Device.h"
#include "host/Resources.h"
#include "host/World.h"
#include "ui/Canvas.h"
#include "ui/Panel.h"
#include "ui/Template.h"

namespace Farlane {

// ---- SLayer -------------------------------------------------------------------------------

void SLayer::DisposeObject() {
  // The callback is moved out before it runs, so disposing again, even from inside it, does not
  // run it twice, and a callback set meanwhile is kept.
  if (m_ActionOfDispose) {
    auto action = std::move(m_ActionOfDispose);
    m_ActionOfDispose = nullptr;
    action();
  }
}

void SLayer::Show() {
  SObject::Show();
  // Comes after the base call because GetTopLayer counts only layers that are active in the
  // hierarchy.
  GameManager::Instance().CheckTopLayer();
}

void SLayer::Hide() {
  SObject::Hide();
  GameManager::Instance().CheckTopLayer();
}

void SLayer::Initialization() {
  m_IsEscapeEvent = true;
  m_IsTopCheckable = true;
  UpdateDepth();
}

void SLayer::UpdateDepth() {
  m_Panel = sceneObject().GetComponent<ui::Panel>();
  // Without a panel the depth keeps the value it had.
  if (m_Panel) m_Depth = m_Panel->depth();
}

// ---- set-up and screen fit ----------------------------------------------------------------

void GameManager::Initialization(std::string_view rootTagName, int width, int height) {
  host::Device::SetTargetFrameRate(60);
  host::Device::SetNeverSleep(true);
  if (host::SceneObject* root = host::World::Main().FindWithTag(rootTagName)) m_TransUIRoot = &root->transform();
  InitDefaultScreenSize(width, height);
}

// Neither size may be zero, as both are divisors. In portrait the surface grows along the axis
// where the device has room to spare: a 720 × 1280 design on a 1080 × 2400 screen has rw 1.5 and
// rh 1.875, so the ratio is {1, 1.25}, the surface 720 × 1600 and the y of m_FixPixel 0.25 * 1120
// * 0.5 = 140.
void GameManager::InitDefaultScreenSize(int width, int height) {
  const host::Vec2 device{float(host::Device::ScreenWidth()), float(host::Device::ScreenHeight())};
  m_DeviceScreenSize = device;
  m_GameScreenSize = {float(width), float(height)};
  const float rw = device.x / float(width), rh = device.y / float(height);
  if (host::Device::ScreenOrientation() == host::Orientation::Portrait) {
    if (rw < rh) {
      m_FixPixel = {0, (rh / rw - 1.f) * (device.y - float(height)) * 0.5f};
      m_Ratio = {1, rh / rw};
    } else if (rw > rh) {
      m_Ratio = {rw / rh, 1};
    } else {
      m_Ratio = {1, 1};
    }
  } else {
    // Otherwise each axis scales by itself, which gives the surface the device's own pixel size.
    m_Ratio = {rw, rh};
  }
  if (ui::Canvas* canvas = ui::Canvas::Main())
    canvas->SetSurfaceHalfSize({m_GameScreenSize.x * m_Ratio.x * 0.5f, m_GameScreenSize.y * m_Ratio.y * 0.5f});
}

host::Vec2 GameManager::ScreenToUIPosition(host::Vec2 p) const {
  // With the 720 × 1600 surface on a 1080 × 2400 screen, the point (270, 600) has ux 0.25 and uy
  // 0.75 and lands on (-180, 400). Points off the screen are clamped to its edge.
  const host::Vec2 half{m_GameScreenSize.x * m_Ratio.x * 0.5f, m_GameScreenSize.y * m_Ratio.y * 0.5f};
  const float ux = std::clamp(p.x / m_DeviceScreenSize.x, 0.f, 1.f);
  // Screens count y downwards; the design surface counts it upwards.
  const float uy = 1.f - std::clamp(p.y / m_DeviceScreenSize.y, 0.f, 1.f);
  return {2 * half.x * ux - half.x, 2 * half.y * uy - half.y};
}

// ---- registry -----------------------------------------------------------------------------

host::SceneObject* GameManager::InstantiateTemplate(std::string_view path, host::Transform* parent) {
  host::Transform* under = parent ? parent : m_TransUIRoot;
  return ui::Templates::Instantiate(path, under ? &under->sceneObject() : nullptr);
}

SLayer* GameManager::Find(std::type_index type) const {
  for (const Slot& s : m_Dic)
    if (s.layer && s.type == type) return s.layer;
  return nullptr;
}

bool GameManager::RefusedWhileClearing(std::string_view layerClass) const {
  // A layer pushed by a dispose callback while the stack empties would be dropped from the
  // registry yet stay on screen, so it is not made at all.
  if (m_Clearing) host::log::Warn("layer stack: {} pushed while the stack is being cleared; not shown", layerClass);
  return m_Clearing;
}

void GameManager::Register(std::type_index type, SLayer* layer) {
  if (!m_FreeSlots.empty()) {
    // With layers in slots 0, 1 and 2, removing slot 1 and then slot 0 makes the next layer take
    // slot 0.
    const std::size_t slot = m_FreeSlots.back();
    m_FreeSlots.pop_back();
    m_Dic[slot] = {type, layer};
    return;
  }
  m_Dic.push_back({type, layer});
}

void GameManager::Unregister(SLayer* layer) {
  for (std::size_t i = 0; i < m_Dic.size(); ++i)
    if (m_Dic[i].layer == layer) {
      // The slot is emptied, not erased: erasing would shift the later layers and make the indices
      // in m_FreeSlots wrong.
      m_Dic[i] = {};
      m_FreeSlots.push_back(i);
      return;
    }
}

std::vector<std::pair<std::type_index, SLayer*>> GameManager::Layers() const {
  std::vector<std::pair<std::type_index, SLayer*>> out;
  for (const Slot& s : m_Dic)
    if (s.layer) out.emplace_back(s.type, s.layer);
  return out;
}

SLayer* GameManager::FindByClassName(std::string_view className) const {
  for (const Slot& s : m_Dic) {
    if (!s.layer) continue;
    // The C++ class's own name, without its namespaces.
    const std::string full = boost::core::demangle(s.type.name());
    const std::size_t colon = full.rfind("::");
    // "Farlane::UICharPopUp" is compared as "UICharPopUp"; a name without "::" is compared whole.
    if (std::string_view(full).substr(colon == std::string::npos ? 0 : colon + 2) == className) return s.layer;
  }
  return nullptr;
}

void GameManager::PopLayer(SLayer* layer) {
  // The dispose callback runs while the layer is still registered, so a Push of the same class
  // from it is ignored.
  layer->DisposeObject();
  Unregister(layer);
  std::erase(m_EscapePopupQueue, layer);
  // The layer has left the registry and the queue by now but is not yet destroyed, so listeners
  // hear of the new top and m_TopLayer does not keep a dead pointer.
  CheckTopLayer();
  layer->sceneObject().Destroy();
  host::Resources::Main().UnloadUnused();
}

void GameManager::Pop(SLayer* layer) {
  // The pointer is only compared until it is found, so a null or unregistered one is not
  // dereferenced.
  const bool registered = layer && std::any_of(m_Dic.begin(), m_Dic.end(), [layer](const Slot& s) { return s.layer == layer; });
  if (registered)
    PopLayer(layer);
  else
    host::Resources::Main().UnloadUnused();
}

// Each entry is looked up again before its call, so a layer popped by an earlier handler is
// skipped; one pushed meanwhile misses this value.
void GameManager::NotifyAllValue(const NotifyValue& value) {
  // A snapshot: handlers may push or pop layers.
  for (auto& [type, layer] : Layers())
    if (Find(type) == layer) layer->Notify(value);
}

SLayer* GameManager::GetTopLayer() const {
  SLayer* best = nullptr;
  for (const Slot& s : m_Dic) {
    SLayer* l = s.layer;
    if (!l || !l->sceneObject().activeInHierarchy() || !l->IsTopCheckable()) continue;
    // The strict comparison keeps the earlier slot when depths are equal.
    if (!best || l->Depth() > best->Depth()) best = l;
  }
  return best;
}

void GameManager::CheckTopLayer() {
  // Kept current whether or not anyone listens, so IsTop and the back key never see a stale
  // (possibly destroyed) layer; only the change event depends on subscribers.
  SLayer* top = GetTopLayer();
  if (top == m_TopLayer) return;
  // Stored before the event, so a handler that shows or hides a layer and comes back here compares
  // with the new top. The event carries null when no layer qualifies.
  m_TopLayer = top;
  OnChangeTopLayer.Raise(top);
}

void GameManager::Clear(const std::function<void()>& callback) {
  // The old flag is put back at the end, so a Clear called from a dispose callback does not lift
  // the refusal while the outer one still runs.
  const bool wasClearing = std::exchange(m_Clearing, true);
  // Open pop-ups close with the layers: they would otherwise stay on screen and keep the back key.
  const std::deque<SLayer*> popups = m_EscapePopupQueue;
  // Emptied before the disposals, which remove themselves from the queue; the loop walks the copy.
  m_EscapePopupQueue.clear();
  for (SLayer* p : popups) p->DisposeObject();
  for (auto& [type, layer] : Layers()) {
    if (Find(type) != layer) continue;  // removed by an earlier layer's dispose
    layer->DisposeObject();
    layer->sceneObject().Destroy();
  }
  m_Dic.clear();
  m_FreeSlots.clear();
  // A dispose callback may have queued a pop-up since the first clearing, as AddPopup is not
  // refused meanwhile.
  m_EscapePopupQueue.clear();
  m_TopLayer = nullptr;
  m_Clearing = wasClearing;
  // Runs after the flag is restored, so the callback of an outermost Clear can push the next
  // layers.
  if (callback) callback();
}

void GameManager::DestroySLayer(SLayer* layer) {
  if (!layer) return;
  layer->DisposeObject();
  layer->DestroyImmediate();
}

// ---- pop-up queue -------------------------------------------------------------------------

void GameManager::AddPopup(SLayer* layer) {
  // A pop-up shown again keeps its place in the queue instead of being entered twice.
  if (layer && std::find(m_EscapePopupQueue.begin(), m_EscapePopupQueue.end(), layer) == m_EscapePopupQueue.end())
    m_EscapePopupQueue.push_back(layer);
}

void GameManager::RemovePopup(SLayer* layer) { std::erase(m_EscapePopupQueue, layer); }

void GameManager::RemovePopup() {
  if (!m_EscapePopupQueue.empty()) m_EscapePopupQueue.pop_front();
}

// ---- time, touch, back key, focus ---------------------------------------------------------

float GameManager::GetTick() const { return static_cast<float>(host::World::Main().time().realTime - m_TickMark); }

void GameManager::ClearTick() { m_TickMark = host::World::Main().time().realTime; }

void GameManager::Notify(kNOTIFY value) {
  // There is nothing to pause or resume until OnParticleEventOnTouch has named an effect.
  if (!m_ParticleEventOnTouch) return;
  m_ParticleEventOnTouch->ENABLE = value == kNOTIFY::ResumeParticleEventOnTouch;
}

void GameManager::OnUpdate(float dt) {
  // The tick comes from the monotonic clock (GetTick), which counts time away from the game
  // once and only once; play time counts foreground frames.
  m_PlayTime += dt;
  const host::Input& input = host::World::Main().input();
  if (input.pointerUp) RunTouchEffect();
  if (input.backDown) RunBackKey();
}

void GameManager::RunTouchEffect() {
  if (!m_ParticleEventOnTouch || !m_ParticleEventOnTouch->ENABLE || !m_ParticleEventOnTouch->TYPE) return;
  SObject* effect = PoolManager::Instance().Pop(*m_ParticleEventOnTouch->TYPE);
  if (!effect) return;
  const host::Vec2 at = ScreenToUIPosition(host::World::Main().input().pointerPosition);
  // Placed before Show, so the effect starts at the touch point.
  effect->CacheTransform().SetLocalPosition({at.x, at.y, 0});
  effect->Show();
}

void GameManager::RunBackKey() {
  if (s_BackKeyTaker) return s_BackKeyTaker();
  SLayer* target = m_EscapePopupQueue.empty() ? GetTopLayer() : m_EscapePopupQueue.front();
  if (target && target->IsEscapeEvent()) target->OnEscapeEvent();
}

void GameManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) m_PauseTime = host::World::Main().time().realTime;
  OnApplicationFocusEvent.Raise(hasFocus);
  m_EventOfApplicationFocus.Raise(hasFocus);
}

void GameManager::DisposeObject() {
  // These two events are static and outlive this object, so their subscribers must be dropped by
  // hand.
  OnApplicationFocusEvent.Clear();
  OnChangeTopLayer.Clear();
  SingletonSceneObject<GameManager>::DisposeObject();
}

}  // namespace Farlane
