#include "vn/stage/UIBackground.h"

#include <utility>

#include "host/ComponentRegistry.h"
#include "host/World.h"
#include "ui/Sprite.h"

namespace Farlane {

void UIBackground::Initialization() {
  SLayer::Initialization();
  SetIsTopCheckable(false);
  m_Effect.m_Picture = m_TextureBG;
  m_Effect.m_Camera = host::World::Main().FindWithTag("MainCamera");
  m_Effect.m_DownBasicHeight = kDOWN_BASIC_HEIGHT;
}

void UIBackground::UpdateUI(const VN_BG_DATA& data, VNAction endCallback) {
  Show();
  m_EndCallback = std::move(endCallback);
  m_Data = data;
  m_Type = data.EFFECT;
  const std::string path = data.IMAGE_NAME.empty() ? std::string() : "BG/" + data.IMAGE_NAME;
  const float duration = data.DURATION != 0 ? data.DURATION : DefaultDuration(static_cast<kTYPE>(m_Type));
  // Whatever the record asks, the background ends its line in its end state.
  if (m_Effect.Play(*this, m_TextureBG, {kBUNDLE::BG, path, m_Type, duration, true}, [this] { EndCallback(); }) !=
      PictureEffect::kOUTCOME::Running)
    FinishDirection();
}

void UIBackground::FinishDirection() {
  // Stopped first, so that no later step overwrites the end state.
  m_Effect.Stop(*this);
  m_Effect.Complete(m_Type);
  EndCallback();
}

void UIBackground::EndCallback() {
  m_Type = static_cast<int>(kTYPE::None);
  SetEnableDirection(false);
  // Emptied before the call: the callback may start the next line and store a new one, and a
  // second end finds nothing to call.
  if (VNAction callback = std::exchange(m_EndCallback, nullptr)) callback();
}

void UIBackground::DisposeObject() {
  m_Data = {};
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIBackground)

}  // namespace Farlane
