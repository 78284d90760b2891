#pragma once
// The odds of the shop's two random puzzle-piece boxes: for each box its name in bold, then
// every piece it can give with its share. The pieces and shares are the ones the draw uses.
#include <boost/describe.hpp>
#include <string>
#include <string_view>

#include "framework/SLayer.h"

namespace ui {
class Label;
}

class UIShopProbPopUp : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/PopUp/UIShopProbPopUp";
  // The boxes listed, in this order.
  static constexpr int kBOXES[] = {392, 391};

  void Initialization() override;
  void UpdateUI();
  void OnEscapeEvent() override;
  void OnClickClose() { OnEscapeEvent(); }

  // The whole text, with the toolkit's bold markup.
  static std::string OddsText();

  ui::Label* m_LabelProbText = nullptr;

  BOOST_DESCRIBE_CLASS(UIShopProbPopUp, (), (OnClickClose), (), (m_LabelProbText))
};
