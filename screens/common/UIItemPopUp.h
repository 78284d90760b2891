#pragma once
// The pop-up that presents one obtained item. A screen either takes it from its pool or pushes
// it as a layer; closing returns it the same way it came, never both.
#include <boost/describe.hpp>
#include <functional>

#include "framework/SLayer.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

class UIItemPopUp : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Popup/UIItemPopUp";

  void UpdateUI(int itemCode, std::function<void()> callback) { UpdateUI(itemCode, 0, std::move(callback)); }
  // With the amount obtained shown under the item ("+5"); none when `qty` is 0.
  void UpdateUI(int itemCode, int qty, std::function<void()> callback);
  void Show() override;
  void OnClickConfirm();
  void OnEscapeEvent() override { OnClickConfirm(); }
  void DisposeObject() override;

  ui::Label* m_LabelTitle = nullptr;
  ui::Label* m_LabelQTY = nullptr;
  ui::Sprite* m_Sprite = nullptr;
  int m_MaxSize = 200;

  BOOST_DESCRIBE_CLASS(UIItemPopUp, (), (OnClickConfirm), (), (m_LabelTitle, m_LabelQTY, m_Sprite, m_MaxSize))

 private:
  std::function<void()> m_Callback;
  bool m_Disposing = false;
};
