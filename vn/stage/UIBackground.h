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

class UIBackground : public UIBaseBackground, public PictureEffectSettings {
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

  ui::Texture* m_TextureBG = nullptr;

  BOOST_DESCRIBE_CLASS(UIBackground, (PictureEffectSettings), (EndCallback, DisableEffect), (m_TextureBG), ())

 private:
  int m_Type = 0;
  VN_BG_DATA m_Data;
  VNAction m_EndCallback;
  PictureEffect m_Effect;
};

}  // namespace Farlane
