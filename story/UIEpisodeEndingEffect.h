#pragma once
// The end of an episode fades to a full-screen picture; the layer stays up until the episode
// screens are hidden.
#include <boost/describe.hpp>
#include <functional>

#include "framework/SLayer.h"

namespace ui {
class Texture;
}

class UIEpisodeEndingEffect : public Farlane::SLayer {
 public:
  // Fades the picture in over m_Duration seconds, then calls `callback` once.
  void UpdateUI(std::function<void()> callback);
  void OnUpdate(float dt) override;
  void Hide() override;
  bool IsFading() const { return m_Fading; }

  float m_Duration = 1.5f;
  ui::Texture* m_Texture = nullptr;

  BOOST_DESCRIBE_CLASS(UIEpisodeEndingEffect, (), (), (), (m_Duration, m_Texture))

 private:
  void SetAlpha(float alpha);

  std::function<void()> m_Callback;
  float m_Time = 0;
  bool m_Fading = false;
};
