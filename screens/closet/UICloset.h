#pragma once
// The closet: the lobby's left-hand panel, where the player's outfits will be. Until its screen
// is built the panel says so.
#include <boost/describe.hpp>
#include <string_view>

#include "screens/placeholder/PanelPlaceholder.h"

class UICloset : public PanelPlaceholder {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Closet/UICloset";

  UICloset() : PanelPlaceholder(UIPlaceholder::kACTIVITY::DressUp) {}

  BOOST_DESCRIBE_CLASS(UICloset, (PanelPlaceholder), (), (), ())
};
