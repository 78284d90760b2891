#pragma once
// The character's speech bubble in the gift pop-up: a greeting, then the thanks for a gift.
// Pooled.
#include <boost/describe.hpp>
#include <string_view>

#include "framework/SObject.h"

namespace ui {
class Label;
}

class UICharacterComment : public Farlane::SObject {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Hotel/UICharacterComment";

  void UpdateUI(int textCode);
  void DisposeObject() override;

  ui::Label* m_Label = nullptr;

  BOOST_DESCRIBE_CLASS(UICharacterComment, (), (), (), (m_Label))
};
