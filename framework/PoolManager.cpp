/*
 * Keeps idle template instances in one queue per C++ type, so objects are handed out again instead
 * of being built each time. Create has to run first for a type; popping or pushing an unknown type
 * does nothing. Take removes from the front and Push appends at the back, so the queue holds idle
 * instances only and the pool has no record of one that is out. An empty queue grows by one when
 * somebody asks.
 */
#include "framework/PoolManager.h"

#include <algorithm>

#include "host/World.h"
#include "ui/Template.h"

namespace Farlane {

void PoolObjects::Fill(int count) {
  if (m_PrefabPath.empty()) return;
  for (int i = 0; i < count; ++i) {
    host::SceneObject* object = ui::Templates::Instantiate(m_PrefabPath, m_Parent ? &m_Parent->sceneObject() : nullptr);
    if (!object) return;  // logged by the template loader; the pool stays as it is
    SObject* s = object->GetComponent<SObject>();
    if (!s) {
      host::log::Error("pool: template '{}' has no pooled component", m_PrefabPath);
      object->DestroyImmediate();
      return;
    }
    s->Hide();
    m_ListOfObject.push_back(s);
  }
}

bool PoolObjects::IsIdle(const SObject* o) const {
  return std::find(m_ListOfObject.begin(), m_ListOfObject.end(), o) != m_ListOfObject.end();
}

void PoolManager::Initialization(std::string_view defaultRootTagName) {
  if (host::SceneObject* root = host::World::Main().FindWithTag(defaultRootTagName)) m_DefaultParent = &root->transform();
}

void PoolManager::Create(std::type_index type, std::string_view path, int count) {
  // A second Create for the same type is ignored: the first path stays and no instances are added.
  if (m_DicObject.count(type)) return;
  PoolObjects pool;
  pool.m_PrefabPath = std::string(path);
  pool.m_Parent = &transform();
  auto& stored = m_DicObject.emplace(type, std::move(pool)).first->second;
  stored.Fill(count);
}

PoolObjects* PoolManager::FindPool(std::type_index type) {
  auto it = m_DicObject.find(type);
  return it == m_DicObject.end() ? nullptr : &it->second;
}

const PoolObjects* PoolManager::Pool(std::type_index type) const {
  auto it = m_DicObject.find(type);
  return it == m_DicObject.end() ? nullptr : &it->second;
}

SObject* PoolManager::Take(PoolObjects& pool, host::Transform* parent) {
  if (pool.m_ListOfObject.empty()) pool.Fill(1);
  if (pool.m_ListOfObject.empty()) return nullptr;  // the template cannot be made
  SObject* o = pool.m_ListOfObject.front();
  pool.m_ListOfObject.pop_front();
  o->CacheTransform().SetParent(parent);
  // Reset after the new parent is set, since local values are relative to it. The instance is
  // still hidden; showing it is the caller's job.
  o->CacheTransform().ResetLocal();
  return o;
}

void PoolManager::Push(std::type_index type, SObject* object) {
  PoolObjects* pool = FindPool(type);
  if (!pool || !object || object->destroyed() || pool->IsIdle(object)) return;
  object->Hide();
  object->CacheTransform().SetParent(pool->m_Parent);
  pool->m_ListOfObject.push_back(object);
}

void PoolManager::DestroyIdle(PoolObjects& pool) {
  // Only idle instances go. One still in use survives, and a later Push finds no pool and leaves
  // it untouched.
  for (SObject* o : pool.m_ListOfObject) o->sceneObject().DestroyImmediate();
  pool.m_ListOfObject.clear();
}

void PoolManager::Clear(std::type_index type) {
  if (PoolObjects* pool = FindPool(type)) {
    DestroyIdle(*pool);
    m_DicObject.erase(type);
  }
}

void PoolManager::Clear() {
  for (auto& [type, pool] : m_DicObject) DestroyIdle(pool);
  m_DicObject.clear();
}

void PoolManager::DisposeObject() {
  // Runs before the base call, which destroys the object the idle instances hang under.
  Clear();
  m_DefaultParent = nullptr;
  SingletonSceneObject<PoolManager>::DisposeObject();
}

}  // namespace Farlane
