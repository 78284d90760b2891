#include "vn/stage/UIScreenEffect.h"

#include <utility>

#include "host/ComponentRegistry.h"
#include "host/World.h"
#include "ui/Sprite.h"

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
  const std::string path = data.IMAGE_NAME.empty() ? std::string() : "ScreenEffect/" + data.IMAGE_NAME;
  const float duration = data.DURATION != 0 ? data.DURATION : kDURATION;
  switch (m_Effect.Play(*this, m_Texture, {kBUNDLE::ScreenEffect, path, m_Type, duration, false}, [this] { EndCallback(); })) {
    case PictureEffect::kOUTCOME::Complete: FinishDirection(); break;
    case PictureEffect::kOUTCOME::Done: EndCallback(); break;
    case PictureEffect::kOUTCOME::Running: break;
  }
}

void UIScreenEffect::FinishDirection() {
  // The routine stops before Complete, so it cannot write over the end state. m_Type must be read
  // before EndCallback resets it.
  m_Effect.Stop(*this);
  // The overlay has no slide, so its Down has no end state either.
  if (m_Type != static_cast<int>(kTYPE::Down)) m_Effect.Complete(m_Type);
  EndCallback();
}

void UIScreenEffect::EndCallback() {
  m_Type = static_cast<int>(kTYPE::None);
  SetEnableDirection(false);
  // Moved out before the call, so a callback that starts the next line can store a new one without
  // losing it.
  if (VNAction callback = std::exchange(m_EndCallback, nullptr)) callback();
}

void UIScreenEffect::DisposeObject() {
  m_Effect.Stop(*this);
  m_Data = {};
  // Dropped without being run: disposing does not count as the end of a line.
  m_EndCallback = nullptr;
  m_Effect.m_Camera = nullptr;
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIScreenEffect)

}  // namespace Farlane
