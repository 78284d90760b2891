#pragma once
// A second way to confirm a paid place change: its ruby button asks the errand screen to change
// the place. The errand screen closes it after a place change by ad.
#include <boost/describe.hpp>
#include <string_view>

#include "framework/SLayer.h"

namespace ui {
class Label;
}

class UIExplorePopup : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Explore/UIExplorePopup";

  void Initialization() override;
  void OnEscapeEvent() override { OnClickCancel(); }
  void OnClickRuby();
  void OnClickCancel();

  ui::Label* m_LabelText = nullptr;
  ui::Label* m_LabelRubyButton = nullptr;

  BOOST_DESCRIBE_CLASS(UIExplorePopup, (), (OnClickRuby, OnClickCancel), (), (m_LabelText, m_LabelRubyButton))
};
