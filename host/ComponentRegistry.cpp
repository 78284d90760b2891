/*
 * Holds each component class once, in a table by name, with a second table by C++ type pointing
 * into the first.
 */
#include "host/ComponentRegistry.h"

#include <map>
#include <unordered_map>

namespace host {

namespace {
struct Tables {
  // std::less<> lets a string_view be looked up without building a string.
  std::map<std::string, ComponentClass, std::less<>> byName;
  std::unordered_map<std::type_index, const ComponentClass*> byType;
};
// Built on first use: registrations run from static initialisers in any order.
Tables& tables() {
  static Tables t;
  return t;
}
}  // namespace

bool ComponentRegistry::Register(ComponentClass c) {
  auto& t = tables();
  // Copied out first, because c is moved from on the next line.
  const std::type_index type = c.type;
  auto [it, inserted] = t.byName.insert_or_assign(c.name, std::move(c));
  // Map nodes do not move on later insertions, so the stored address stays valid.
  t.byType[type] = &it->second;
  return inserted;
}

const ComponentClass* ComponentRegistry::Find(std::string_view name) {
  auto& t = tables();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentClass* ComponentRegistry::Find(std::type_index type) {
  auto& t = tables();
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second;
}

}  // namespace host
