#pragma once
// Layer templates: JSON files under resources/Prefabs/... describing a tree of nodes, each with
// a name, tag, transform, active flag, components with their field values, and children.
//
//   { "name": "UITitle", "components": [ { "type": "Panel", "m_Depth": 10 },
//                                          { "type": "UITitle", "m_Label": "@Title/Label" } ],
//     "children": [ { "name": "Title", "position": [0, 200], "children": [ ... ] } ] }
//
// Components are created by class name; fields are set by name; a field that refers to a
// component or a node takes "@path" relative to the template's root. A template that names an
// unknown component, an unknown field or a value of the wrong type is refused whole: nothing of
// it stays in the scene, and the error names the file, the node and the reason. Components
// wake (Awake, then OnEnable when active) only after every field is set.
#include <boost/json.hpp>
#include <string>
#include <string_view>

#include "host/SceneObject.h"

namespace ui {

class Templates {
 public:
  // Instantiates the template at a resource path ("Prefabs/UI/Title/UITitle"; case-insensitive)
  // under `parent` (nullptr: a root). Nullptr with `error` (also logged) when it cannot.
  static host::SceneObject* Instantiate(std::string_view path, host::SceneObject* parent, std::string* error = nullptr);
  // The same from an already parsed template; `file` names it in errors.
  static host::SceneObject* Instantiate(const boost::json::value& node, std::string_view file, host::SceneObject* parent,
                                        std::string* error = nullptr);
};

}  // namespace ui
