/*
 * Shows a line's background picture and plays its transition. UpdateUI sets the picture first,
 * then either starts the timed effect or finishes at once. Both ways lead to EndCallback, which
 * reports the end of the line to the caller. Initialization must come first, since it hands the
 * effect its widget and camera.
 */
#include "vn/stage/UIBackground.h"

#include <utility>

#include "host/ComponentRegistry.h"
#include "host/World.h"
#include "ui/Sprite.h"
#include "vn/stage/StagePictures.h"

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
  const VNScriptPlayer* player = VNScriptPlayer::Current();
  if (!data.IMAGE_NAME.empty() && m_TextureBG) {
    const std::string path = "BG/" + data.IMAGE_NAME;
    if (player && player->ResourcePath() == kRESOURCE_PATH::Local)
      m_TextureBG->SetTexture(ui::Textures::Load(path));
    else
      m_TextureBG->SetTexture(StagePictures::Load(kBUNDLE::BG, path));
  }
  // Fast mode skips the animation but still shows the new picture in its end state.
  if (player && player->Auto() == kAUTO::FastAuto) {
    FinishDirection();
    return;
  }
  if (m_Type == static_cast<int>(kTYPE::None)) {
    if (m_TextureBG) m_TextureBG->SetAlpha(1);
    FinishDirection();
    return;
  }
  // Unknown effect numbers end at once, so the caller still gets its callback.
  if (!PictureEffect::HasRoutine(m_Type, true)) {
    FinishDirection();
    return;
  }
  const kTYPE type = static_cast<kTYPE>(m_Type);
  const float duration = data.DURATION != 0 ? data.DURATION : DefaultDuration(type);
  m_Effect.Start(*this, type, duration, [this] { EndCallback(); });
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
