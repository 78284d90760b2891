#pragma once
// The hotel: the lobby's right-hand panel, where the characters' rooms will be. Until their
// screen is built the panel says so.
#include <boost/describe.hpp>
#include <string_view>

#include "screens/placeholder/PanelPlaceholder.h"

class UIHotel : public PanelPlaceholder {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Hotel/UIHotel";

  UIHotel() : PanelPlaceholder(UIPlaceholder::kACTIVITY::Hotel) {}
  // The stage on which a special episode begins; never on while the rooms are not built.
  bool SpecialMode() const { return m_SpecialMode; }

  BOOST_DESCRIBE_CLASS(UIHotel, (PanelPlaceholder), (), (), ())

 private:
  bool m_SpecialMode = false;
};
