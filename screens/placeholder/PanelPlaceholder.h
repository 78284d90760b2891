#pragma once
// A panel of the lobby whose screen comes later (the hotel, the closet): it fills its place in
// the lobby's row of panels and says on it which screen it stands for.
#include <boost/describe.hpp>

#include "framework/SLayer.h"
#include "screens/placeholder/UIPlaceholder.h"

namespace ui {
class Label;
}

class PanelPlaceholder : public Farlane::SLayer {
 public:
  void Initialization() override;

  ui::Label* m_LabelTitle = nullptr;
  ui::Label* m_LabelMessage = nullptr;

  BOOST_DESCRIBE_CLASS(PanelPlaceholder, (), (), (), (m_LabelTitle, m_LabelMessage))

 protected:
  explicit PanelPlaceholder(UIPlaceholder::kACTIVITY activity) : m_Activity(activity) {}

 private:
  UIPlaceholder::kACTIVITY m_Activity;
};
