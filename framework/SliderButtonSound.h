#pragma once
// On a slider's thumb: pressing it clicks (the effect "CHOICE_a" from the Sound bundle). It
// hears the touch area on its own object, keeping whatever that area already did.
#include <boost/describe.hpp>

#include "framework/SObject.h"

namespace Farlane {

class SliderButtonSound : public SObject {
 public:
  void Awake() override;
  void DisposeObject() override {}
  void OnPress(bool isPressed);

  bool m_IsPressState = false;

  BOOST_DESCRIBE_CLASS(SliderButtonSound, (), (m_IsPressState), (), ())
};

}  // namespace Farlane
