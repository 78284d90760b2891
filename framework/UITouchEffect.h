#pragma once
// The pooled effect shown where the screen is touched. It plays for a moment, then goes back to
// its pool by itself.
#include <boost/describe.hpp>

#include "framework/SObject.h"

namespace Farlane {

class UITouchEffect : public SObject {
 public:
  void Show() override;
  void DisposeObject() override;

  float m_Duration = 0.35f;

  BOOST_DESCRIBE_CLASS(UITouchEffect, (), (m_Duration), (), ())

 private:
  host::Routine Play();
};

}  // namespace Farlane
