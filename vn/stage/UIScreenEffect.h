#pragma once
// The overlay above the characters and the cut scene: a full-screen picture flashed, tinted or
// shaken by each line's screen-effect record. The episode hides it on lines without one.
#include <boost/describe.hpp>

#include "vn/StageInterfaces.h"
#include "vn/stage/PictureEffect.h"

namespace ui {
class Texture;
}

namespace Farlane {

class UIScreenEffect : public UIBaseScreenEffect {
 public:
  using kTYPE = kPICTURE_EFFECT;

  void Awake() override { Initialization(); }
  void Initialization() override;
  void UpdateUI(const VN_SCREEN_EFFECT_DATA& data, VNAction endCallback) override;
  void FinishDirection() override;
  // Ends the line without touching the picture.
  void EndCallback();
  void DisableEffect() { EndCallback(); }
  void DisposeObject() override;

  int Type() const { return m_Type; }
  // The record of the line on stage.
  const VN_SCREEN_EFFECT_DATA& Data() const { return m_Data; }
  bool IsRunning() const { return m_Effect.IsRunning(); }

  float kDURATION = 1.0f;
  // Kept with the background's names; the overlay does not slide.
  float kDOWN_DELAY = 1.0f;
  float kDOWN_BASIC_HEIGHT = 400;
  ui::Texture* m_Texture = nullptr;

  BOOST_DESCRIBE_CLASS(UIScreenEffect, (), (EndCallback, DisableEffect), (kDURATION, kDOWN_DELAY, kDOWN_BASIC_HEIGHT, m_Texture),
                       ())

 private:
  int m_Type = 0;
  VN_SCREEN_EFFECT_DATA m_Data;
  VNAction m_EndCallback;
  PictureEffect m_Effect;
};

}  // namespace Farlane
