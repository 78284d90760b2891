#include "framework/TemplateComponents.h"

#include <algorithm>

#include "framework/GameManager.h"
#include "framework/ResourceManager.h"
#include "host/ComponentRegistry.h"
#include "host/Device.h"
#include "host/Log.h"
#include "ui/ParticleEmitter.h"
#include "ui/Sprite.h"
#include "ui/Textures.h"
#include "ui/Widget.h"

namespace Farlane {

// ---- FixedPosition ------------------------------------------------------------------------

void FixedPosition::Awake() {
  if (!kAUTOMATIC_START) return;
  // Invoke takes the method's name as text, so renaming the method means changing this string too.
  if (kSTART_DELAY > 0)
    Invoke("UpdateFixedPosition", kSTART_DELAY);
  else
    UpdateFixedPosition();
}

void FixedPosition::UpdateFixedPosition() {
  UpdatePosition(m_Type);
  Destroy();  // runs once
}

// The shift is added to the current position, so a second call would add up. With p at 40, HalfTop
// moves y from 500 to 520.
void FixedPosition::UpdatePosition(kTYPE type) {
  GameManager& game = GameManager::Instance();
  const float p = game.FixPixel().y;
  host::Vec3 pos = CacheTransform().localPosition();
  if (host::Device::ScreenOrientation() == host::Orientation::Portrait) {
    if (type == kTYPE::Top) pos.y += p;
    if (type == kTYPE::Bottom) pos.y -= p;
    if (type == kTYPE::HalfTop) pos.y += p * 0.5f;
    if (type == kTYPE::HalfBottom) pos.y -= p * 0.5f;
  } else {
    // A fit without a horizontal offset uses the vertical one instead: FixPixel (0, 40) moves Left
    // by 40.
    const float px = game.FixPixel().x != 0 ? game.FixPixel().x : p;
    if (type == kTYPE::Left) pos.x -= px;
    if (type == kTYPE::Right) pos.x += px;
  }
  CacheTransform().SetLocalPosition(pos);
}

// ---- FixedRatio ---------------------------------------------------------------------------

void FixedRatio::Awake() {
  const host::Vec2 r = GameManager::Instance().Ratio();
  const host::Vec3 s = CacheTransform().localScale();
  CacheTransform().SetLocalScale({s.x * r.x, s.y * r.y, 0});
  Destroy();
}

// ---- UITweenAlpha -------------------------------------------------------------------------

void UITweenAlpha::Awake() {
  if (!m_Widget) m_Widget = sceneObject().GetComponent<ui::Widget>();
  ResetToPlay();
}

void UITweenAlpha::ResetToPlay() {
  m_PlayTime = 0;
  m_IsReverse = false;
  // Contrary to how it reads, the flag is true while the delay is still running.
  m_IsEndStartDelay = m_StartDelay > 0;
  m_Done = false;
  if (m_Widget) m_Widget->SetAlpha(m_From);
}

void UITweenAlpha::OnUpdate(float dt) {
  if (m_Done || !m_Widget) return;
  m_PlayTime += dt;
  if (m_IsEndStartDelay) {
    if (m_PlayTime <= m_StartDelay) return;
    m_IsEndStartDelay = false;
    m_PlayTime = 0;
  }
  // A duration of zero or less counts as finished, which also avoids dividing by it. With m_During
  // 2, 0.5 seconds give t = 0.25: alpha 0.25 on the way from 0 to 1, 0.75 on the way back.
  const float t = std::clamp(m_During > 0 ? m_PlayTime / m_During : 1.f, 0.f, 1.f);
  const float from = m_IsReverse ? m_To : m_From, to = m_IsReverse ? m_From : m_To;
  m_Widget->SetAlpha(from + t * (to - from));
  if (t < 1) return;
  switch (m_Type) {
    case kTYPE::Once: m_Done = true; break;
    case kTYPE::Loop: m_PlayTime = 0; break;
    case kTYPE::PingPong:
      m_PlayTime = 0;
      m_IsReverse = !m_IsReverse;
      break;
  }
}

// ---- RenderQueueController ----------------------------------------------------------------

void RenderQueueController::UpdateController(ui::Widget* widget, kTYPE type) {
  m_Widget = widget;
  m_Type = type;
  // Forgets the last depth, so a new widget or type takes effect even at an unchanged depth.
  m_CurrentRenderQueue = -1;
  if (!m_Widget && m_Renderer) m_Renderer->SetDepth(3000);
}

void RenderQueueController::OnUpdate(float) {
  if (!m_Widget || !m_Renderer) return;
  const int queue = m_Widget->depth();
  if (queue == m_CurrentRenderQueue) return;
  m_CurrentRenderQueue = queue;
  // Whatever is not Front goes behind: depth 10 gives 11 for Front, 9 for Back or None.
  m_Renderer->SetDepth(m_Type == kTYPE::Front ? queue + 1 : queue - 1);
}

// ---- EndAnimation and EndParticle ---------------------------------------------------------

void EndAnimation::OnAnimationEvent(std::string_view name) {
  if (name == "__END_ANIMATION__") {
    if (m_Callback) m_Callback();
    sceneObject().CallUpwards(m_CallMethod);
  } else if (name == "__END_ANIMATION_INACTIVE_") {
    sceneObject().SetActive(false);
  }
}

void EndParticle::OnUpdate(float) {
  if (!m_Armed || !m_ParticleSystem || m_ParticleSystem->IsPlaying()) return;
  // Disarmed before the callback, so it fires once per enabling, and an OnEnable caused by the
  // callback can arm it again.
  m_Armed = false;
  if (m_Callback) m_Callback();
  sceneObject().CallUpwards(m_CallMethod);
}

void BundleSpriteInitializer::Awake() {
  ui::Sprite* sprite = m_Sprite ? m_Sprite : sceneObject().GetComponent<ui::Sprite>();
  if (sprite) {
    // Atlases are drawn from the resources of their path (the game's own atlases); the bundle
    // name says where the template's author found the picture.
    sprite->SetAtlas(m_Path + m_AtlasName);
    sprite->SetSpriteName(m_SpriteName);
  } else {
    host::log::Error("template '{}': a bundle sprite initialiser has no sprite to give '{}'", sceneObject().name(), m_SpriteName);
  }
  DestroyImmediate();  // runs once
}

void BundleTextureInitializer::Awake() {
  ui::Texture* texture = m_Texture ? m_Texture : sceneObject().GetComponent<ui::Texture>();
  const std::string path = m_TexturePath + m_TextureName;
  if (!texture) {
    host::log::Error("template '{}': a bundle texture initialiser has no texture to give '{}'", sceneObject().name(), path);
  } else if (std::optional<std::string> bytes = ResourceManager::Instance().LoadBundleText(m_BundleName, path, ".png")) {
    texture->SetTexture(ui::Textures::FromBytes(path, *bytes));
  } else {
    texture->SetTexture(path);
  }
  DestroyImmediate();  // runs once
}

HOST_COMPONENT(FixedPosition)
HOST_COMPONENT(FixedRatio)
HOST_COMPONENT(UITweenAlpha)
HOST_COMPONENT(RenderQueueController)
HOST_COMPONENT(EndAnimation)
HOST_COMPONENT(EndParticle)
HOST_COMPONENT(BundleSpriteInitializer)
HOST_COMPONENT(BundleTextureInitializer)

}  // namespace Farlane
