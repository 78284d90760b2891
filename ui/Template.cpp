/*
 * Turns a parsed JSON tree into live scene objects in two passes. Fill walks the nodes depth
 * first, creates the objects, attaches their components and queues each component in m_Pending;
 * SetFields then writes the queued field values. Build keeps the root inactive across both passes
 * and at the end either destroys the tree or parents it, activates it and wakes the components.
 * The path overload of Instantiate loads the JSON and hands it to the node overload; in both, a
 * failure gives a null result, a log line and the optional error string.
 */
#include "ui/Template.h"

#include <fmt/format.h>

#include <vector>

#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/World.h"

namespace ui {

namespace {

namespace json = boost::json;

// A component whose fields are still to be set. `values` points into the caller's JSON, so that
// document must stay alive and unchanged until Build returns; nodePath serves the error messages.
struct PendingFields {
  host::Component* component;
  const host::ComponentClass* cls;
  const json::object* values;
  std::string nodePath;
};

// Serves a single Build: m_Pending is not cleared, so a second call would set fields and wake
// components of the first tree again.
class Builder {
 public:
  explicit Builder(std::string_view file) : m_File(file) {}

  host::SceneObject* Build(const json::value& node, host::SceneObject* parent) {
    host::World& world = host::World::Main();
    host::SceneObject* root = world.CreateObject("");
    root->SetActive(false);  // nothing wakes or ticks until the whole tree is valid
    // Fill reports the root's flag instead of applying it, because activating the root early would
    // expose a half-built tree.
    bool rootActive = true;
    // All nodes must exist before the first field is set, since a field may refer to a node that
    // comes later in the document. The || also skips the fields when the tree itself was refused.
    if (!Fill(*root, node, "", &rootActive) || !SetFields(*root)) {
      root->DestroyImmediate();
      return nullptr;
    }
    // The tree joins the parent only once it is valid, so a refused template never appears there.
    root->SetParent(parent);
    root->SetActive(rootActive);
    // Parents wake before their children, because Fill queues a node's own components before it
    // descends.
    for (auto& p : m_Pending) p.component->RunAwake();
    return root;
  }

  const std::string& error() const { return m_Error; }

 private:
  // Returns false so that a caller can record the reason and leave in one statement.
  bool Fail(std::string_view nodePath, std::string_view reason) {
    m_Error = fmt::format("template '{}', node '{}': {}", m_File, nodePath.empty() ? "(root)" : nodePath, reason);
    return false;
  }

  // An absent value keeps the default already in `out`. A two-number array keeps its z as well:
  // scale [2, 3] over {1, 1, 1} gives {2, 3, 1}. In the array case `out` is written only after
  // each element has passed.
  static bool ReadVec(const json::value* v, host::Vec3& out) {
    if (!v) return true;
    if (v->is_array()) {
      const auto& a = v->as_array();
      if (a.size() < 2 || a.size() > 3) return false;
      float xyz[3] = {out.x, out.y, out.z};
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i].is_number()) return false;
        xyz[i] = static_cast<float>(a[i].to_number<double>());
      }
      out = {xyz[0], xyz[1], xyz[2]};
      return true;
    }
    return host::json::Read(*v, out);
  }

  // `activeOut` receives the node's own active flag; children get theirs at once.
  bool Fill(host::SceneObject& object, const json::value& value, const std::string& path, bool* activeOut) {
    if (!value.is_object()) return Fail(path, "a node must be a JSON object");
    const json::object& node = value.as_object();
    // The fallback name is the last path segment, for example "#1" from "Menu/#1". The root has an
    // empty path and so an empty name unless the JSON gives one.
    std::string name = path.empty() ? std::string() : path.substr(path.rfind('/') + 1);
    if (auto* n = node.if_contains("name")) {
      if (!n->is_string()) return Fail(path, "\"name\" must be a string");
      name = std::string(n->as_string());
    }
    object.SetName(name);
    if (auto* t = node.if_contains("tag")) {
      if (!t->is_string()) return Fail(path, "\"tag\" must be a string");
      object.SetTag(std::string(t->as_string()));
    }
    bool active = true;
    if (auto* a = node.if_contains("active")) {
      if (!a->is_bool()) return Fail(path, "\"active\" must be true or false");
      active = a->as_bool();
    }
    host::Vec3 position{}, scale{1, 1, 1}, rotation{};
    if (!ReadVec(node.if_contains("position"), position)) return Fail(path, "bad \"position\"");
    if (!ReadVec(node.if_contains("scale"), scale)) return Fail(path, "bad \"scale\"");
    // A bare number turns the node about z, the usual case in 2D. A missing rotation also reaches
    // ReadVec, which accepts null and leaves zero.
    if (auto* r = node.if_contains("rotation"); r && r->is_number())
      rotation.z = static_cast<float>(r->to_number<double>());
    else if (!ReadVec(r, rotation))
      return Fail(path, "bad \"rotation\"");
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalScale(scale);
    object.transform().SetLocalRotation(rotation);

    if (auto* comps = node.if_contains("components")) {
      if (!comps->is_array()) return Fail(path, "\"components\" must be a list");
      for (const json::value& c : comps->as_array()) {
        if (!c.is_object()) return Fail(path, "a component must be a JSON object");
        const json::value* type = c.as_object().if_contains("type");
        if (!type || !type->is_string()) return Fail(path, "a component needs a \"type\"");
        const std::string_view typeName = type->as_string();
        const host::ComponentClass* cls = host::ComponentRegistry::Find(typeName);
        if (!cls) return Fail(path, fmt::format("unknown component '{}'", typeName));
        host::Component* comp = object.Attach(cls->create(), false);
        if (auto* en = c.as_object().if_contains("enabled"); en && en->is_bool()) comp->SetEnabled(en->as_bool());
        m_Pending.push_back({comp, cls, &c.as_object(), path});
      }
    }
    if (auto* children = node.if_contains("children")) {
      if (!children->is_array()) return Fail(path, "\"children\" must be a list");
      std::size_t index = 0;
      for (const json::value& child : children->as_array()) {
        // Unnamed children are called by position. The index counts named siblings too, so an
        // unnamed third child is "#2" even when the first two have names.
        std::string childName = fmt::format("#{}", index++);
        if (child.is_object())
          if (auto* n = child.as_object().if_contains("name"); n && n->is_string()) childName = n->as_string();
        host::SceneObject* obj = object.world().CreateObject(childName, &object);
        bool childActive = true;
        // Paths leave out the root: its child "Menu" has the path "Menu", and an unnamed first
        // child of that has "Menu/#0".
        if (!Fill(*obj, child, path.empty() ? childName : path + "/" + childName, &childActive)) return false;
        obj->SetActive(childActive);
      }
    }
    *activeOut = active;
    return true;
  }

  bool SetFields(host::SceneObject& root) {
    host::FieldContext context;
    // An empty path or "." means the template's root itself; other paths are looked up from the
    // root, not from the node that holds the component.
    context.resolve = [&root](std::string_view p) -> host::SceneObject* { return p.empty() || p == "." ? &root : root.Find(p); };
    for (auto& p : m_Pending) {
      for (const auto& [key, value] : *p.values) {
        // Fill has already used these two keys; they describe the component and are not passed on
        // as fields.
        if (key == "type" || key == "enabled") continue;
        std::string error;
        if (!p.cls->setField(*p.component, key, value, context, error))
          return Fail(p.nodePath, fmt::format("component '{}', field '{}': {}", p.cls->name, std::string_view(key), error));
      }
    }
    return true;
  }

  std::string m_File;
  std::string m_Error;
  std::vector<PendingFields> m_Pending;
};

}  // namespace

// `error` is written only on failure, so callers should judge by the returned pointer and not by
// what the string holds.
host::SceneObject* Templates::Instantiate(const json::value& node, std::string_view file, host::SceneObject* parent,
                                          std::string* error) {
  Builder builder(file);
  host::SceneObject* root = builder.Build(node, parent);
  if (!root) {
    host::log::Error("{}", builder.error());
    if (error) *error = builder.error();
  }
  return root;
}

host::SceneObject* Templates::Instantiate(std::string_view path, host::SceneObject* parent, std::string* error) {
  std::string loadError;
  const json::value* node = host::Resources::Main().LoadJson(path, &loadError);
  if (!node) {
    // An empty loadError is taken to mean that the resource does not exist; otherwise the loader's
    // own reason is reported.
    const std::string message = loadError.empty() ? fmt::format("template '{}': no such resource", path)
                                                  : fmt::format("template '{}': {}", path, loadError);
    host::log::Error("{}", message);
    if (error) *error = message;
    return nullptr;
  }
  return Instantiate(*node, path, parent, error);
}

}  // namespace ui
