#include "vn/stage/UIScreenEffect.h"

#include <utility>

#include "host/ComponentRegistry.h"
#include "host/World.h"
#include "ui/Sprite.h"
#include "vn/stage/StagePictures.h"

namespace Farlane {

void UIScreenEffect::Initialization() {
  SLayer::Initialization();
  SetIsTopCheckable(false);
  SetIsEscapeEvent(false);
  m_Effect.m_Picture = m_Texture;
  m_Effect.m_TwoPhaseByAlpha = true;
  m_Effect.m_Camera = host::World::Main().FindWithTag("MainCamera");
}

void UIScreenEffect::UpdateUI(const VN_SCREEN_EFFECT_DATA& data, VNAction endCallback) {
  Show();
  m_EndCallback = std::move(endCallback);
  m_Data = data;
  m_Type = data.EFFECT;
  const VNScriptPlayer* player = VNScriptPlayer::Current();
  if (!data.IMAGE_NAME.empty() && m_Texture) {
    const std::string path = "ScreenEffect/" + data.IMAGE_NAME;
    if (player && player->ResourcePath() == kRESOURCE_PATH::Local)
      m_Texture->SetTexture(ui::Textures::Load(path));
    else
      m_Texture->SetTexture(StagePictures::Load(kBUNDLE::ScreenEffect, path));
  }
  if (player && player->Auto() == kAUTO::FastAuto) {
    FinishDirection();
    return;
  }
  if (m_Type == static_cast<int>(kTYPE::None)) {
    if (m_Texture) m_Texture->SetAlpha(1);
    EndCallback();
    return;
  }
  if (!PictureEffect::HasRoutine(m_Type, false)) {
    EndCallback();
    return;
  }
  const float duration = data.DURATION != 0 ? data.DURATION : kDURATION;
  m_Effect.Start(*this, static_cast<kTYPE>(m_Type), duration, [this] { EndCallback(); });
}

void UIScreenEffect::FinishDirection() {
  m_Effect.Stop(*this);
  // The overlay has no slide, so its Down has no end state either.
  if (m_Type != static_cast<int>(kTYPE::Down)) m_Effect.Complete(m_Type);
  EndCallback();
}

void UIScreenEffect::EndCallback() {
  m_Type = static_cast<int>(kTYPE::None);
  SetEnableDirection(false);
  if (VNAction callback = std::exchange(m_EndCallback, nullptr)) callback();
}

void UIScreenEffect::DisposeObject() {
  m_Effect.Stop(*this);
  m_Data = {};
  m_EndCallback = nullptr;
  m_Effect.m_Camera = nullptr;
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIScreenEffect)

}  // namespace Farlane
