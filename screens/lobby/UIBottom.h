#pragma once
// The bar under the lobby's three panels: a button to each neighbouring panel and three page
// dots that say which panel shows.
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

class UIBottom : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Lobby/UIBottom";

  enum class kNOTIFY { Hide = 0, Show = 1, UpdateUI = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, Hide, Show, UpdateUI)

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void UpdateUI();

  void OnClickLeft();
  void OnClickRight();

  host::SceneObject* m_ObjectLeftButton = nullptr;
  ui::Sprite* m_SpriteLeftButton = nullptr;
  ui::Label* m_LabelLeftButton = nullptr;
  host::SceneObject* m_ObejctRightButton = nullptr;
  ui::Sprite* m_SpriteRightButton = nullptr;
  ui::Label* m_LabelRightButton = nullptr;
  std::vector<ui::Sprite*> m_ArraySpriteCenter;

  BOOST_DESCRIBE_CLASS(UIBottom, (), (OnClickLeft, OnClickRight), (),
                       (m_ObjectLeftButton, m_SpriteLeftButton, m_LabelLeftButton, m_ObejctRightButton, m_SpriteRightButton,
                        m_LabelRightButton, m_ArraySpriteCenter))
};
