#pragma once
// The company logo card: its template plays the logo animation, whose last event ends it.
#include <boost/describe.hpp>
#include <string_view>

#include "framework/SLayer.h"
#include "ui/Animation.h"

class UILogo : public Farlane::SLayer, public ui::AnimationListener {
 public:
  static constexpr std::string_view kEND_EVENT = "EndAnimation";

  void OnAnimationEvent(std::string_view name) override;
  // Records the journey step "ci" and closes the card.
  void EndAnimation();

  BOOST_DESCRIBE_CLASS(UILogo, (), (EndAnimation), (), ())
};
