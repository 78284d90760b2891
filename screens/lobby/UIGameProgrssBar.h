#pragma once
// The story's progress over the lobby: a bar that fills with the episodes cleared and three
// marks where the critical choices stand, each showing how its choice went.
#include <array>
#include <boost/describe.hpp>
#include <string_view>
#include <vector>

#include "framework/SLayer.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui
namespace host {
class SceneObject;
}

class UIGameProgrssBar : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Lobby/UIGameProgressBar";

  enum class kNOTIFY { UpdateUI = 0 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, UpdateUI)

  // One critical-choice mark on the bar.
  struct Point {
    host::SceneObject* m_PosPoint = nullptr;
    ui::Sprite* m_SpriteBG = nullptr;
    ui::Sprite* m_SpriteMark = nullptr;
  };

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void UpdateUI();

  ui::Sprite* m_CurrentProgressBar = nullptr;
  ui::Label* m_LabelProgress = nullptr;  // "Story 4 / 20"
  // The template names each mark's parts in three lists; they are joined into the marks when
  // the layer is made.
  std::vector<host::SceneObject*> m_ArrayCriticalPoint;
  std::vector<ui::Sprite*> m_ArrayCriticalBG;
  std::vector<ui::Sprite*> m_ArrayCriticalMark;
  std::vector<Point> m_CriticalMark;
  float m_BaseWidth = 0;  // the bar's full width, read from the bar when the layer is made
  std::array<int, 3> m_ValueData{7008, 7009, 7010};

  BOOST_DESCRIBE_CLASS(UIGameProgrssBar, (), (), (),
                       (m_CurrentProgressBar, m_LabelProgress, m_ArrayCriticalPoint, m_ArrayCriticalBG, m_ArrayCriticalMark))

 private:
  void PlaceMarks();
};
