#pragma once
// The privacy pop-up: the player's age and whether ads may be personalised, kept in the
// device's configuration. Continue is enabled once an age is chosen; personalised ads need the
// box ticked and an age of 16 or more.
#include <boost/describe.hpp>

#include "framework/SLayer.h"

namespace ui {
class Label;
}

class UIPrivacyPopUp : public Farlane::SLayer {
 public:
  static constexpr int kNO_AGE = -1;
  static constexpr int kPERSONAL_AD_MIN_AGE = 16;

  void Initialization() override;
  void OnTouchAge();
  void OnTouchTerms();
  void OnTouchPrivacy();
  void OnTouchPersonalAd();
  void OnTouchContinue();
  void UpdateAge(int age);

  // The label's text as an age: a whole number above 0, else kNO_AGE.
  int Age() const;
  bool IsPersonalAd() const { return m_IsPersonalAd; }

  ui::Label* m_LabelOfAge = nullptr;
  host::SceneObject* m_RootOfCheckPersonalAd = nullptr;
  host::SceneObject* m_RootOfActiveBtnContinue = nullptr;
  host::SceneObject* m_RootOfDeactiveBtnContinue = nullptr;
  host::SceneObject* m_ObjectAgeHint = nullptr;  // "tap to choose", while no age is chosen

  BOOST_DESCRIBE_CLASS(UIPrivacyPopUp, (), (OnTouchAge, OnTouchTerms, OnTouchPrivacy, OnTouchPersonalAd, OnTouchContinue), (),
                       (m_LabelOfAge, m_RootOfCheckPersonalAd, m_RootOfActiveBtnContinue, m_RootOfDeactiveBtnContinue,
                        m_ObjectAgeHint))

 private:
  void RefreshAge();

  bool m_IsPersonalAd = false;
  int m_Age = kNO_AGE;
};
