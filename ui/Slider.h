#pragma once
// A slider: a value from 0 to 1 along its widget's width, set by pressing or dragging on it.
// The thumb moves along, the fill sprite fills up to it, and onChange hears every change.
#include <boost/describe.hpp>
#include <functional>

#include "ui/DragTarget.h"

namespace host {
class SceneObject;
}

namespace ui {

class Sprite;
class TouchArea;

class Slider : public DragTarget {
 public:
  void Awake() override;
  void OnDrag(host::Vec2 deltaUi) override;
  float value() const { return m_Value; }
  void SetValue(float v);
  // Sets the value from a UI point over the slider.
  void SetValueAt(host::Vec2 ui);

  float m_Value = 0;
  host::SceneObject* m_Thumb = nullptr;
  Sprite* m_Fill = nullptr;
  std::function<void(float)> onChange;

  BOOST_DESCRIBE_CLASS(Slider, (), (m_Value, m_Thumb, m_Fill), (), ())

 private:
  void Refresh();
  TouchArea* m_Area = nullptr;
  host::Vec2 m_At{};
};

}  // namespace ui
