#pragma once
// Component classes by name, so layer templates can create them and set their fields, and
// delayed calls and touch targets can call their methods by name.
//
//   class UITitle : public SLayer { ... BOOST_DESCRIBE_CLASS(UITitle, (SLayer), (OnTouchStart), (), (m_Label)) };
//   HOST_COMPONENT(UITitle)
//
// Fields are the described data members (any access); methods are the described public member
// functions that take no argument. A field that points at a component or a scene object is
// written in a template as a node path ("@Panel/Label"); other fields take their JSON value.
#include <boost/describe.hpp>
#include <boost/json.hpp>
#include <boost/mp11/algorithm.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "host/Component.h"
#include "host/SceneObject.h"
#include "host/json/Json.h"

namespace host {

// Resolves node references while a template is being instantiated.
struct FieldContext {
  std::function<SceneObject*(std::string_view path)> resolve;
};

struct ComponentClass {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  // Sets the field `field` from `value`; false with `error` when there is no such field or
  // the value does not fit it.
  std::function<bool(Component&, std::string_view field, const boost::json::value& value, const FieldContext& context,
                     std::string& error)>
      setField;
  std::function<bool(Component&, std::string_view method)> call;
};

class ComponentRegistry {
 public:
  static bool Register(ComponentClass c);
  static const ComponentClass* Find(std::string_view name);
  static const ComponentClass* Find(std::type_index type);
};

namespace detail {

template <class T>
struct IsPointerVector : std::false_type {};
template <class T>
struct IsPointerVector<std::vector<T*>> : std::true_type {};

template <class F>
bool SetReferenceOrValue(F& field, const boost::json::value& value, const FieldContext& context, std::string& error) {
  if constexpr (IsPointerVector<F>::value) {
    // A list of references: ["@A", "@B"].
    if (!value.is_array()) {
      error = "expected a list of node references";
      return false;
    }
    F out;
    for (const boost::json::value& item : value.as_array()) {
      typename F::value_type p = nullptr;
      if (!SetReferenceOrValue(p, item, context, error)) return false;
      out.push_back(p);
    }
    field = std::move(out);
    return true;
  } else if constexpr (std::is_pointer_v<F>) {
    using Target = std::remove_cv_t<std::remove_pointer_t<F>>;
    static_assert(std::is_base_of_v<Component, Target> || std::is_same_v<Target, SceneObject>,
                  "pointer fields must point at a component or a scene object");
    if (value.is_null()) {
      field = nullptr;
      return true;
    }
    if (!value.is_string() || value.as_string().empty() || value.as_string()[0] != '@') {
      error = "expected a node reference \"@path\"";
      return false;
    }
    const std::string_view path(value.as_string().data() + 1, value.as_string().size() - 1);
    SceneObject* node = context.resolve ? context.resolve(path) : nullptr;
    if (!node) {
      error = "no node at \"" + std::string(path) + "\"";
      return false;
    }
    if constexpr (std::is_same_v<Target, SceneObject>) {
      field = node;
    } else {
      field = node->GetComponent<Target>();
      if (!field) {
        error = "node \"" + std::string(path) + "\" has no such component";
        return false;
      }
    }
    return true;
  } else {
    json::Errors errors;
    F parsed{};
    if (!json::Read(value, parsed, &errors)) {
      error = errors.ToString();
      return false;
    }
    field = std::move(parsed);
    return true;
  }
}

template <class T>
bool SetField(T& object, std::string_view name, const boost::json::value& value, const FieldContext& context,
              std::string& error) {
  if constexpr (boost::describe::has_describe_members<T>::value) {
    using namespace boost::describe;
    using Members = describe_members<T, mod_any_access | mod_inherited>;
    bool found = false, ok = false;
    boost::mp11::mp_for_each<Members>([&](auto d) {
      if (found || name != d.name) return;
      found = true;
      ok = SetReferenceOrValue(object.*d.pointer, value, context, error);
    });
    if (!found) error = "no field named \"" + std::string(name) + "\"";
    return found && ok;
  } else {
    (void)object, (void)value, (void)context;
    error = "the class has no described fields, so \"" + std::string(name) + "\" cannot be set";
    return false;
  }
}

template <class T>
bool CallByName(T& object, std::string_view name) {
  if constexpr (boost::describe::has_describe_members<T>::value) {
    using namespace boost::describe;
    using Methods = describe_members<T, mod_public | mod_function | mod_inherited>;
    bool called = false;
    boost::mp11::mp_for_each<Methods>([&](auto d) {
      if constexpr (std::is_invocable_v<decltype(d.pointer), T&>) {
        if (!called && name == d.name) {
          (object.*d.pointer)();
          called = true;
        }
      }
    });
    return called;
  } else {
    (void)object, (void)name;
    return false;
  }
}

}  // namespace detail

template <class T>
bool RegisterComponent(std::string_view name) {
  ComponentClass c;
  c.name = std::string(name);
  c.type = typeid(T);
  c.create = [] { return std::make_unique<T>(); };
  c.setField = [](Component& comp, std::string_view field, const boost::json::value& value, const FieldContext& context,
                  std::string& error) { return detail::SetField(static_cast<T&>(comp), field, value, context, error); };
  c.call = [](Component& comp, std::string_view method) { return detail::CallByName(static_cast<T&>(comp), method); };
  return ComponentRegistry::Register(std::move(c));
}

}  // namespace host

#define HOST_COMPONENT_CAT2(a, b) a##b
#define HOST_COMPONENT_CAT(a, b) HOST_COMPONENT_CAT2(a, b)
// Registers a component class under its unqualified name. Use at namespace scope in the .cpp.
#define HOST_COMPONENT(T) \
  [[maybe_unused]] static const bool HOST_COMPONENT_CAT(host_component_registered_, __LINE__) = ::host::RegisterComponent<T>(#T);
#define HOST_COMPONENT_NAMED(T, NAME)                                                           \
  [[maybe_unused]] static const bool HOST_COMPONENT_CAT(host_component_registered_, __LINE__) = \
      ::host::RegisterComponent<T>(NAME);
