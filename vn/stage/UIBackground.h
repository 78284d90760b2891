#pragma once
// The lowest stage layer: the scene's background picture, changed and animated by each line's
// background record. Every line's record reaches it: an empty one keeps the picture, makes it
// fully opaque again and ends at once.
#include <boost/describe.hpp>

#include "vn/StageInterfaces.h"
#include "vn/stage/PictureEffect.h"

namespace ui {
class Texture;
}

namespace Farlane {

class UIBackground : public UIBaseBackground {
 public:
  using kTYPE = kPICTURE_EFFECT;

  void Awake() override { Initialization(); }
  void Initialization() override;
  void UpdateUI(const VN_BG_DATA& data, VNAction endCallback) override;
  void FinishDirection() override;
  // Ends the line without touching the picture.
  void EndCallback();
  void DisableEffect() { EndCallback(); }
  void DisposeObject() override;

  int Type() const { return m_Type; }
  // The record of the line on stage.
  const VN_BG_DATA& Data() const { return m_Data; }
  bool IsRunning() const { return m_Effect.IsRunning(); }

  float kFADE_OUT_DELAY = 1.5f;
  float kFADE_IN_DELAY = 1.5f;
  float kFLICKER_DELAY = 0.5f;
  float kDANGER_DELAY = 1.0f;
  float kSHAKING_DELAY = 1.0f;
  float kDOWN_DELAY = 1.0f;
  float kDOWN_BASIC_HEIGHT = 400;
  ui::Texture* m_TextureBG = nullptr;

  BOOST_DESCRIBE_CLASS(UIBackground, (), (EndCallback, DisableEffect),
                       (kFADE_OUT_DELAY, kFADE_IN_DELAY, kFLICKER_DELAY, kDANGER_DELAY, kSHAKING_DELAY, kDOWN_DELAY,
                        kDOWN_BASIC_HEIGHT, m_TextureBG),
                       ())

 private:
  float DefaultDuration(kTYPE type) const;

  int m_Type = 0;
  VN_BG_DATA m_Data;
  VNAction m_EndCallback;
  PictureEffect m_Effect;
};

}  // namespace Farlane
