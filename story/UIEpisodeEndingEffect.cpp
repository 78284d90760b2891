/*
 * Runs a timed fade that ends in one callback: UpdateUI starts it from transparent, OnUpdate
 * advances it, and Hide cancels it without calling back.
 */
#include "story/UIEpisodeEndingEffect.h"

#include <algorithm>
#include <utility>

#include "host/ComponentRegistry.h"
#include "ui/Sprite.h"

void UIEpisodeEndingEffect::UpdateUI(std::function<void()> callback) {
  Show();
  m_Callback = std::move(callback);
  m_Time = 0;
  m_Fading = true;
  if (m_Texture) m_Texture->SetColor({1, 1, 1, 0});
}

void UIEpisodeEndingEffect::OnUpdate(float dt) {
  if (!m_Fading) return;
  m_Time += dt;
  // A duration of zero or less goes straight to full opacity and ends in this same update.
  SetAlpha(m_Duration > 0 ? std::clamp(m_Time / m_Duration, 0.0f, 1.0f) : 1.0f);
  if (m_Time < m_Duration) return;
  SetAlpha(1);
  m_Fading = false;
  // The member is emptied before the call, so the callback may hide the layer or start another
  // fade without destroying the function that is running.
  if (std::function<void()> callback = std::exchange(m_Callback, nullptr)) callback();
}

void UIEpisodeEndingEffect::Hide() {
  // Hidden before the fade is over (the episode left): the fade has nothing more to call.
  m_Fading = false;
  m_Callback = nullptr;
  SLayer::Hide();
}

void UIEpisodeEndingEffect::SetAlpha(float alpha) {
  if (m_Texture) m_Texture->SetAlpha(alpha);
}

HOST_COMPONENT(UIEpisodeEndingEffect)
