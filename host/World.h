#pragma once
// The scene and its frame loop. One place fixes the order of a frame:
//   1. input and focus (the driver fills Input; focus changes reach every active component;
//      the toolkit's input stage hook routes the pointer to touch areas)
//   2. tick active components in tree order (over a snapshot: handlers may add and remove)
//   3. resume the routines that are due
//   4. run the delayed calls that are due
//   5. tweens (a stage hook of the toolkit)
//   6. end-of-frame destroys
//   7. layout and draw (a stage hook of the toolkit)
// and the driver presents afterwards. An idle frame allocates nothing: snapshots reuse their
// storage.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Input.h"
#include "host/Routine.h"
#include "host/SceneObject.h"
#include "host/Time.h"

namespace host {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that frame routines and finders use. Set by the constructor; one at a time.
  static World& Main();
  static bool HasMain();

  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_Roots; }

  SceneObject* FindWithTag(std::string_view tag) const;
  // The first live component of type T anywhere in the scene (active or not), in tree order.
  template <class T>
  T* FindComponent() const {
    for (auto& r : m_Roots)
      if (!r->destroyed())
        if (auto* t = r->GetComponentInChildren<T>(true)) return t;
    return nullptr;
  }
  // Destroys every root object not marked to survive a scene change.
  void ChangeScene();

  // One frame; `realNow` is the clock's reading at its start.
  void Frame(float deltaTime, double realNow);
  bool inFrame() const { return m_InFrame; }

  const Time& time() const { return m_Time; }
  Input& input() { return m_Input; }
  const Input& input() const { return m_Input; }

  enum class Stage { Input, Tweens, Draw };
  void SetStageHook(Stage stage, std::function<void(float)> hook);

  // Routines (used by Component).
  RoutineId Schedule(Component* owner, Routine::Handle handle);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component* owner);
  std::size_t RoutineCount() const;
  void NoteWait(Routine::Handle handle, RoutineWait wait);
  // Starts `child` for the owner of the running routine `parent`.
  RoutineId StartChild(Routine::Handle parent, Routine::Handle child);

  // Delayed calls by name (used by Component).
  void AddInvoke(Component* owner, std::string_view method, double due);
  void CancelInvokes(const Component* owner, std::string_view method);  // empty: all
  bool HasInvoke(const Component* owner, std::string_view method) const;

  // Memory of destroyed objects and components is released here (end of frame, or at once
  // outside a frame).
  void Bury(std::unique_ptr<SceneObject> object);
  void Bury(std::unique_ptr<Component> component);
  void QueueDestroy(SceneObject* object);
  void QueueDestroy(Component* component);

 private:
  friend class SceneObject;  // roots are moved in and out as objects are reparented
  struct RoutineEntry {
    RoutineId id;
    Routine::Handle handle;
    Component* owner;
    bool stopped;
  };
  struct InvokeEntry {
    Component* owner;
    std::string method;
    double due;
    bool cancelled;
  };

  void DispatchFocus();
  void TickComponents();
  void ResumeRoutines();
  void RunInvokes();
  void FlushDestroys();
  void SweepRoutines();
  bool IsDue(const RoutineEntry& e) const;
  void Resume(RoutineEntry& e);
  RoutineEntry* FindRoutine(RoutineId id);
  void CollectComponents(SceneObject& o);

  std::vector<std::unique_ptr<SceneObject>> m_Roots;
  Time m_Time;
  Input m_Input;
  bool m_InFrame = false;
  std::function<void(float)> m_InputHook;
  std::function<void(float)> m_TweenHook;
  std::function<void(float)> m_DrawHook;

  std::deque<RoutineEntry> m_Routines;  // a deque: entries stay put while routines start others
  int m_Resuming = 0;
  RoutineId m_NextRoutineId = 1;
  std::vector<InvokeEntry> m_Invokes;

  std::vector<Component*> m_TickSnapshot;
  std::vector<SceneObject*> m_DestroyObjects;
  std::vector<Component*> m_DestroyComponents;
  std::vector<std::unique_ptr<SceneObject>> m_BuriedObjects;
  std::vector<std::unique_ptr<Component>> m_BuriedComponents;
};

}  // namespace host
