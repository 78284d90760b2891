#pragma once
// A toggle: a click switches it; toggles sharing a group number behave as radio buttons (one on,
// clicking the one that is on changes nothing). The checkmark object shows while it is on.
#include <boost/describe.hpp>
#include <functional>

#include "host/Component.h"

namespace host {
class SceneObject;
}

namespace ui {

class Toggle : public host::Component {
 public:
  void Awake() override;
  bool value() const { return m_Value; }
  void SetValue(bool on);
  void OnClick();

  bool m_Value = false;
  int m_Group = 0;  // 0: no group
  host::SceneObject* m_Checkmark = nullptr;
  std::function<void(bool)> onChange;

  BOOST_DESCRIBE_CLASS(Toggle, (), (m_Value, m_Group, m_Checkmark), (), ())

 private:
  void Refresh();
};

}  // namespace ui
