#include "host/World.h"

#include <algorithm>

#include "host/Log.h"

namespace host {

namespace {
World* g_Main = nullptr;
}

// The world constructed last becomes the one Main returns. Main dereferences the pointer
// unchecked, so a World must exist before it is called.
World::World() { g_Main = this; }

World::~World() {
  // Coroutines go first, while the objects their local variables may point to still exist.
  for (auto& e : m_Routines)
    if (e.handle) e.handle.destroy();
  m_Routines.clear();
  // Runs the hooks of all roots before any root is freed, so a hook can still reach objects in
  // another tree.
  for (auto& r : m_Roots) r->RunDestroyHooks();
  // Components' destroy hooks may stop more routines; none are left to resume.
  m_Roots.clear();
  m_BuriedObjects.clear();
  m_BuriedComponents.clear();
  if (g_Main == this) g_Main = nullptr;
}

World& World::Main() { return *g_Main; }
bool World::HasMain() { return g_Main != nullptr; }

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = object.get();
  // A destroyed parent is ignored and the object becomes a root. Under a live parent it takes over
  // the effective active state, so it starts inactive below an inactive object.
  if (parent && !parent->destroyed()) {
    raw->m_Parent = parent;
    parent->m_Children.push_back(std::move(object));
    raw->m_ActiveInHierarchy = parent->m_ActiveInHierarchy;
  } else {
    m_Roots.push_back(std::move(object));
  }
  return raw;
}

namespace {
SceneObject* FindTagBelow(SceneObject& o, std::string_view tag) {
  // An inactive or destroyed object hides its whole subtree from the search.
  if (o.destroyed() || !o.activeInHierarchy()) return nullptr;
  if (o.tag() == tag) return &o;
  for (auto& c : o.children())
    if (SceneObject* f = FindTagBelow(*c, tag)) return f;
  return nullptr;
}
}  // namespace

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (auto& r : m_Roots)
    if (SceneObject* f = FindTagBelow(*r, tag)) return f;
  return nullptr;
}

void World::ChangeScene() {
  // Collected first because DestroyImmediate erases from m_Roots, which would break a loop over
  // it.
  std::vector<SceneObject*> doomed;
  for (auto& r : m_Roots)
    if (!r->surviveSceneChange()) doomed.push_back(r.get());
  for (SceneObject* o : doomed) o->DestroyImmediate();
}

void World::SetStageHook(Stage stage, std::function<void(float)> hook) {
  switch (stage) {
    case Stage::Input: m_InputHook = std::move(hook); break;
    case Stage::Tweens: m_TweenHook = std::move(hook); break;
    case Stage::Draw: m_DrawHook = std::move(hook); break;
  }
}

void World::Frame(float deltaTime, double realNow) {
  // While this is set, SceneObject::Destroy queues and stopped routines wait for a sweep. It stays
  // set through the draw hook, so objects destroyed there go in the next frame's flush.
  m_InFrame = true;
  m_Time.deltaTime = deltaTime;
  m_Time.time += deltaTime;
  m_Time.realTime = realNow;
  ++m_Time.frameCount;

  DispatchFocus();
  if (m_InputHook) m_InputHook(deltaTime);
  TickComponents();
  ResumeRoutines();
  RunInvokes();
  if (m_TweenHook) m_TweenHook(deltaTime);
  // Runs before the draw hook, so objects destroyed in this frame are no longer in the tree when
  // it is drawn.
  FlushDestroys();
  if (m_DrawHook) m_DrawHook(deltaTime);
  m_InFrame = false;
}

void World::DispatchFocus() {
  if (m_Input.focusChanges.empty()) return;
  for (bool hasFocus : m_Input.focusChanges) {
    // Rebuilt for each change, since the handlers of the previous one may have added, disabled or
    // destroyed components.
    m_TickSnapshot.clear();
    for (auto& r : m_Roots) CollectComponents(*r);
    for (Component* c : m_TickSnapshot)
      if (c->isActiveAndEnabled()) c->OnApplicationFocus(hasFocus);
  }
}

void World::CollectComponents(SceneObject& o) {
  if (o.destroyed() || !o.activeInHierarchy()) return;
  for (auto& c : o.components())
    if (c->m_Awake && !c->m_Destroyed && c->m_Enabled) m_TickSnapshot.push_back(c.get());
  for (auto& child : o.children()) CollectComponents(*child);
}

// Components added during the walk are not in the snapshot and get their first OnUpdate in a later
// frame. The active check is repeated because an earlier OnUpdate may have disabled a later
// component.
void World::TickComponents() {
  m_TickSnapshot.clear();
  for (auto& r : m_Roots) CollectComponents(*r);
  const float dt = m_Time.deltaTime;
  // Destroyed components stay in memory until the end of the frame, so the check is safe.
  for (Component* c : m_TickSnapshot)
    if (c->isActiveAndEnabled()) c->OnUpdate(dt);
}

// Runs the routine up to its first wait before returning, so the id may belong to one that has
// already ended.
RoutineId World::Schedule(Component* owner, Routine::Handle handle) {
  const RoutineId id = m_NextRoutineId++;
  m_Routines.push_back({id, handle, owner, false});
  Resume(m_Routines.back());
  return id;
}

RoutineId World::StartChild(Routine::Handle parent, Routine::Handle child) {
  Component* owner = nullptr;
  // The child takes its parent's owner, so StopRoutinesOf ends both together. Without an owner the
  // child is destroyed unrun, as the caller has already released it.
  for (auto& e : m_Routines)
    if (e.handle == parent) owner = e.owner;
  if (!owner) {
    child.destroy();
    return 0;
  }
  return Schedule(owner, child);
}

void World::NoteWait(Routine::Handle handle, RoutineWait wait) { handle.promise().wait = std::move(wait); }

void World::Resume(RoutineEntry& entry) {
  // `entry` stays valid across the resume: m_Routines is a deque that only grows meanwhile.
  ++m_Resuming;
  // Clears the finished wait, so its predicate or child id does not linger if the routine ends
  // without waiting again.
  entry.handle.promise().wait = {};
  entry.handle.resume();
  --m_Resuming;
  if (entry.handle.done()) entry.stopped = true;
}

World::RoutineEntry* World::FindRoutine(RoutineId id) {
  for (auto& e : m_Routines)
    if (e.id == id) return &e;
  return nullptr;
}

bool World::IsDue(const RoutineEntry& e) const {
  const RoutineWait& w = e.handle.promise().wait;
  if (m_Time.frameCount <= w.frame) return false;  // every wait lasts at least one frame
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::Seconds: return m_Time.time >= w.until;
    case RoutineWait::Kind::RealSeconds: return m_Time.realTime >= w.until;
    case RoutineWait::Kind::Until: return !w.predicate || w.predicate();
    case RoutineWait::Kind::Signal: return !w.signal || *w.signal;
    case RoutineWait::Kind::Child: {
      for (auto& other : m_Routines)
        if (other.id == w.child) return other.stopped;
      return true;
    }
  }
  return true;
}

void World::ResumeRoutines() {
  // Fixed before the loop, so routines started meanwhile are first resumed in a later frame.
  // Children stand after their parent in the list, so a parent sees a child that ended in this
  // loop one frame later.
  const std::size_t count = m_Routines.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& e = m_Routines[i];
    if (e.stopped) continue;
    if (IsDue(e)) Resume(e);
  }
  SweepRoutines();
}

void World::StopRoutine(RoutineId id) {
  RoutineEntry* e = FindRoutine(id);
  if (!e || e->stopped) return;
  e->stopped = true;
  const RoutineWait& w = e->handle.promise().wait;
  // Stops the chain downwards: a parent waiting on a child that waits on another takes both with
  // it.
  if (w.kind == RoutineWait::Kind::Child) StopRoutine(w.child);
  // Within a frame or a resume the entry is only flagged, because a routine may be stopping itself
  // and its coroutine must not be destroyed while it runs.
  if (!m_InFrame && m_Resuming == 0) SweepRoutines();
}

void World::StopRoutinesOf(const Component* owner) {
  bool any = false;
  for (auto& e : m_Routines)
    if (e.owner == owner && !e.stopped) e.stopped = any = true;
  if (any && !m_InFrame && m_Resuming == 0) SweepRoutines();
}

std::size_t World::RoutineCount() const {
  return static_cast<std::size_t>(std::count_if(m_Routines.begin(), m_Routines.end(), [](auto& e) { return !e.stopped; }));
}

void World::SweepRoutines() {
  if (m_Resuming > 0) return;
  if (std::none_of(m_Routines.begin(), m_Routines.end(), [](auto& e) { return e.stopped; })) return;
  for (auto& e : m_Routines)
    if (e.stopped && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  m_Routines.erase(std::remove_if(m_Routines.begin(), m_Routines.end(), [](auto& e) { return e.stopped; }), m_Routines.end());
}

void World::AddInvoke(Component* owner, std::string_view method, double due) {
  m_Invokes.push_back({owner, std::string(method), due, false});
}

void World::CancelInvokes(const Component* owner, std::string_view method) {
  // Only flags the entries, since a called method may cancel while RunInvokes walks the list. An
  // empty method name matches every call of the owner.
  for (auto& e : m_Invokes)
    if (e.owner == owner && (method.empty() || e.method == method)) e.cancelled = true;
}

bool World::HasInvoke(const Component* owner, std::string_view method) const {
  return std::any_of(m_Invokes.begin(), m_Invokes.end(),
                     [&](auto& e) { return !e.cancelled && e.owner == owner && (method.empty() || e.method == method); });
}

void World::RunInvokes() {
  if (m_Invokes.empty()) return;
  // Index loop: a called method may add delayed calls, which then wait for a later frame.
  const std::size_t count = m_Invokes.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (m_Invokes[i].cancelled || m_Invokes[i].due > m_Time.time) continue;
    m_Invokes[i].cancelled = true;
    Component* owner = m_Invokes[i].owner;
    const std::string method = m_Invokes[i].method;
    if (owner->destroyed()) continue;
    if (!owner->CallMethod(method)) log::Warn("delayed call: {} has no method '{}'", owner->ClassName(), method);
  }
  m_Invokes.erase(std::remove_if(m_Invokes.begin(), m_Invokes.end(), [](auto& e) { return e.cancelled; }), m_Invokes.end());
}

void World::QueueDestroy(SceneObject* object) { m_DestroyObjects.push_back(object); }
void World::QueueDestroy(Component* component) { m_DestroyComponents.push_back(component); }

void World::Bury(std::unique_ptr<SceneObject> object) { m_BuriedObjects.push_back(std::move(object)); }
void World::Bury(std::unique_ptr<Component> component) { m_BuriedComponents.push_back(std::move(component)); }

void World::FlushDestroys() {
  for (std::size_t i = 0; i < m_DestroyComponents.size(); ++i) m_DestroyComponents[i]->DestroyImmediate();
  // An object already destroyed with its parent is still in memory, buried, so its queued pointer
  // is valid and the second call returns at once.
  for (std::size_t i = 0; i < m_DestroyObjects.size(); ++i) m_DestroyObjects[i]->DestroyImmediate();
  m_DestroyComponents.clear();
  m_DestroyObjects.clear();
  if (m_BuriedObjects.empty() && m_BuriedComponents.empty()) return;
  // Must come before the buried lists are cleared: destroying a coroutine runs the destructors of
  // its locals, which may still use the component or object.
  SweepRoutines();
  m_BuriedComponents.clear();
  m_BuriedObjects.clear();
}

}  // namespace host
