#pragma once
// The layer stack: one live layer per layer class, created from templates by path, told things
// through notifications, ordered for the top layer and the back key. It also fits the 720 × 1280
// design to the screen, counts time, shows the touch effect and relays focus changes.
//
// Registry order: insertion order, except that a newly registered class takes the slot of the
// most recently removed one (a slot list with a last-in-first-out free list). The top layer is
// the active, top-checkable layer of greatest depth; among equal depths the one met first in
// registry order wins.
#include <boost/describe.hpp>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/Event.h"
#include "framework/Notify.h"
#include "framework/SLayer.h"
#include "framework/Singleton.h"
#include "host/Math.h"

namespace Farlane {

class GameManager : public SingletonSceneObject<GameManager> {
 public:
  enum class kNOTIFY { PauseParticleEventOnTouch = 0, ResumeParticleEventOnTouch = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, PauseParticleEventOnTouch, ResumeParticleEventOnTouch)

  struct PARTICLE_EVENT_ON_TOUCH {
    std::optional<std::type_index> TYPE;
    bool ENABLE = false;
  };

  using SObject::Hide;  // the layer-class forms below are templates of the same names
  using SObject::Show;

  static inline Event<bool> OnApplicationFocusEvent;
  static inline Event<SLayer*> OnChangeTopLayer;

  // Frame rate, never-sleep, the UI root by tag name, the screen fit.
  template <class TagEnum>
  void Initialization(TagEnum rootTag, int width, int height) {
    Initialization(host::json::EnumName(rootTag), width, height);
  }
  void Initialization(std::string_view rootTagName, int width, int height);
  void InitDefaultScreenSize(int width, int height);

  template <class T>
  void Push(std::string_view path, std::function<void()> disposeCallback = {}, host::Transform* parent = nullptr) {
    if (HasKey<T>() || RefusedWhileClearing(TypeName<T>())) return;
    T* layer = Instantiate<T>(path, parent);
    if (!layer) return;
    Register(typeid(T), layer);
    layer->Initialization();
    layer->SetDisposeCallback(std::move(disposeCallback));
    CheckTopLayer();
  }
  template <class T>
  void Push(std::function<void(T*)> callback, std::string_view path) {
    if (HasKey<T>() || RefusedWhileClearing(TypeName<T>())) return;
    T* layer = Instantiate<T>(path, nullptr);
    if (!layer) return;
    Register(typeid(T), layer);
    layer->Initialization();
    if (callback) callback(layer);
    CheckTopLayer();
  }
  template <class T>
  void Pop() {
    if (SLayer* layer = Find(typeid(T))) PopLayer(layer);
  }
  void Pop(SLayer* layer);

  template <class T>
  void Notify(typename T::kNOTIFY value) {
    if (SLayer* layer = Find(typeid(T))) layer->Notify(NotifyValue::Of(value));
  }
  template <class E>
  void NotifyAll(E value) {
    NotifyAllValue(NotifyValue::Of(value));
  }
  void NotifyAllValue(const NotifyValue& value);

  template <class T>
  void Show() {
    if (SLayer* layer = Find(typeid(T))) layer->Show();
  }
  template <class T>
  void Hide() {
    if (SLayer* layer = Find(typeid(T))) layer->Hide();
  }
  template <class T>
  bool HasKey() const {
    return Find(typeid(T)) != nullptr;
  }
  template <class T>
  bool TryGetObject(T*& out) const {
    out = GetObject<T>();
    return out != nullptr;
  }
  template <class T>
  T* GetObject() const {
    SLayer* layer = Find(typeid(T));
    return layer ? layer->sceneObject().GetComponent<T>() : nullptr;
  }
  template <class T>
  bool IsTop() const {
    SLayer* top = GetTopLayer();
    return top && typeid(*top) == typeid(T);
  }
  template <class T>
  bool IsActive() const {
    for (const Slot& s : m_Dic)
      if (s.layer && typeid(*s.layer) == typeid(T)) return s.layer->sceneObject().activeSelf();
    return false;
  }

  SLayer* GetTopLayer() const;
  void CheckTopLayer();
  SLayer* TopLayer() const { return m_TopLayer; }
  void Clear(const std::function<void()>& callback);
  void DestroySLayer(SLayer* layer);

  // Pooled pop-ups are not registered; they queue for the back key while shown.
  void AddPopup(SLayer* layer);
  // A full-screen view outside the layer stack (an SDK's own screen) takes the back key while
  // it shows; an empty callable gives the key back to the layers.
  static void SetBackKeyTaker(std::function<void()> taker) { s_BackKeyTaker = std::move(taker); }
  // Leaves the queue by identity, so closing one pop-up never unqueues another.
  void RemovePopup(SLayer* layer);
  // Dequeues the oldest pop-up.
  void RemovePopup();
  bool HasPopUp() const { return !m_EscapePopupQueue.empty(); }

  host::Transform* GetUIRoot() const { return m_TransUIRoot; }
  float GetTick() const;
  void ClearTick();
  float GetPlayTime() const { return m_PlayTime; }
  void ClearPlayTime() { m_PlayTime = 0; }

  using FocusToken = Event<bool>::Token;
  FocusToken AddApplicationFocusEvent(std::function<void(bool)> cb) { return m_EventOfApplicationFocus.Add(std::move(cb)); }
  void RemoveApplicationFocusEvent(FocusToken token) { m_EventOfApplicationFocus.Remove(token); }

  template <class T>
  void OnParticleEventOnTouch() {
    if (!m_ParticleEventOnTouch) m_ParticleEventOnTouch = PARTICLE_EVENT_ON_TOUCH{};
    m_ParticleEventOnTouch->TYPE = std::type_index(typeid(T));
    m_ParticleEventOnTouch->ENABLE = true;
  }
  const std::optional<PARTICLE_EVENT_ON_TOUCH>& ParticleEventOnTouch() const { return m_ParticleEventOnTouch; }
  void Notify(kNOTIFY value);

  host::Vec2 Ratio() const { return m_Ratio; }
  host::Vec2 FixPixel() const { return m_FixPixel; }
  host::Vec2 DeviceScreenSize() const { return m_DeviceScreenSize; }
  host::Vec2 GameScreenSize() const { return m_GameScreenSize; }
  // A screen point (device pixels, y down) on the design surface (origin centre, y up).
  host::Vec2 ScreenToUIPosition(host::Vec2 screen) const;

  void DisposeObject() override;
  void OnUpdate(float dt) override;
  void OnApplicationFocus(bool hasFocus) override;

  // The registered layers in registry order (tests and automation look at it).
  std::vector<std::pair<std::type_index, SLayer*>> Layers() const;
  // The layer whose C++ class has that name (without namespaces), or nullptr: screens that look for or close other
  // screens by name need none of their headers (and none of a screen that is not built yet).
  SLayer* FindByClassName(std::string_view className) const;
  std::size_t PopupCount() const { return m_EscapePopupQueue.size(); }
  SLayer* OldestPopup() const { return m_EscapePopupQueue.empty() ? nullptr : m_EscapePopupQueue.front(); }

 private:
  struct Slot {
    std::type_index type = typeid(void);
    SLayer* layer = nullptr;
  };

  template <class T>
  T* Instantiate(std::string_view path, host::Transform* parent) {
    host::SceneObject* object = InstantiateTemplate(path, parent);
    if (!object) return nullptr;
    if (T* layer = object->GetComponent<T>()) return layer;
    host::log::Error("layer stack: template '{}' has no {} component", path, TypeName<T>());
    object->DestroyImmediate();
    return nullptr;
  }
  host::SceneObject* InstantiateTemplate(std::string_view path, host::Transform* parent);
  SLayer* Find(std::type_index type) const;
  bool RefusedWhileClearing(std::string_view layerClass) const;
  void Register(std::type_index type, SLayer* layer);
  void Unregister(SLayer* layer);
  void PopLayer(SLayer* layer);
  void RunTouchEffect();
  void RunBackKey();
  static inline std::function<void()> s_BackKeyTaker;

  std::vector<Slot> m_Dic;
  std::vector<std::size_t> m_FreeSlots;  // last freed first
  SLayer* m_TopLayer = nullptr;
  std::deque<SLayer*> m_EscapePopupQueue;
  bool m_Clearing = false;
  host::Transform* m_TransUIRoot = nullptr;
  double m_TickMark = 0;  // real time at the last ClearTick
  float m_PlayTime = 0;
  double m_PauseTime = 0;
  std::optional<PARTICLE_EVENT_ON_TOUCH> m_ParticleEventOnTouch;
  Event<bool> m_EventOfApplicationFocus;
  host::Vec2 m_Ratio{1, 1};
  host::Vec2 m_FixPixel{0, 0};
  host::Vec2 m_DeviceScreenSize{720, 1280};
  host::Vec2 m_GameScreenSize{720, 1280};
};

}  // namespace Farlane
