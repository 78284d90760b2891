#pragma once
// Per-class pools of template instances, so toasts, pop-ups, slots and effects are reused.
// Idle instances are hidden under the pool manager's object; a taken instance belongs to the
// caller until it is pushed back (pooled classes push themselves back in DisposeObject).
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>

#include "framework/Singleton.h"
#include "host/Log.h"
#include "host/json/Json.h"

namespace Farlane {

class PoolObjects {
 public:
  std::deque<SObject*> m_ListOfObject;
  std::string m_PrefabPath;
  host::Transform* m_Parent = nullptr;

  // Adds `count` hidden instances of the template; adds nothing when the path is empty or the
  // template cannot be made.
  void Fill(int count);
  bool IsIdle(const SObject* o) const;
};

class PoolManager : public SingletonSceneObject<PoolManager> {
 public:
  template <class TagEnum>
  void Initialization(TagEnum defaultRootTag) {
    Initialization(host::json::EnumName(defaultRootTag));
  }
  void Initialization(std::string_view defaultRootTagName);

  template <class T>
  void Create(std::string_view path, int count) {
    Create(typeid(T), path, count);
  }
  void Create(std::type_index type, std::string_view path, int count);

  template <class T>
  T* Pop(host::Transform* parent = nullptr) {
    return dynamic_cast<T*>(PopAs(typeid(T), parent, [](SObject* o) { return dynamic_cast<T*>(o) != nullptr; }));
  }
  SObject* Pop(std::type_index type, host::Transform* parent = nullptr) {
    return PopAs(type, parent, [](SObject*) { return true; });
  }

  template <class T>
  void Push(std::initializer_list<SObject*> objects) {
    for (SObject* o : objects) Push(typeid(T), o);
  }
  template <class T>
  void Push(SObject* object) {
    Push(typeid(T), object);
  }
  // Returns one object to its pool; an object that is already idle is ignored, so a double
  // return never hands the same instance to two takers.
  void Push(std::type_index type, SObject* object);

  template <class T>
  bool HasKey() const {
    return m_DicObject.count(typeid(T)) != 0;
  }
  template <class T>
  void Clear() {
    Clear(std::type_index(typeid(T)));
  }
  void Clear(std::type_index type);
  void Clear();
  void DisposeObject() override;

  const PoolObjects* Pool(std::type_index type) const;
  host::Transform* DefaultParent() const { return m_DefaultParent; }

 private:
  template <class Check>
  SObject* PopAs(std::type_index type, host::Transform* parent, Check isWanted) {
    PoolObjects* pool = FindPool(type);
    if (!pool) return nullptr;
    SObject* o = Take(*pool, parent ? parent : m_DefaultParent);
    if (o && !isWanted(o)) {
      o->sceneObject().Destroy();  // not the pooled class: it would be lost anyway
      return nullptr;
    }
    return o;
  }
  PoolObjects* FindPool(std::type_index type);
  SObject* Take(PoolObjects& pool, host::Transform* parent);
  static void DestroyIdle(PoolObjects& pool);

  std::map<std::type_index, PoolObjects> m_DicObject;
  host::Transform* m_DefaultParent = nullptr;
};

}  // namespace Farlane
