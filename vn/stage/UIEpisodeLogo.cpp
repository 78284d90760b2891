#include "vn/stage/UIEpisodeLogo.h"

#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "ui/Animation.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace Farlane {

namespace {
constexpr host::Color Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }
constexpr std::string_view kEnterClip = "ENTER";
constexpr std::string_view kEnterEffect = "ENTER";
}  // namespace

std::optional<EpisodeLogoStyle> UIEpisodeLogo::StyleFor(int type, int sceneNumber) {
  using kLEVEL = EpisodeLogoStyle::kLEVEL;
  switch (static_cast<kEPISODE>(type)) {
    case kEPISODE::PROLOG:
    case kEPISODE::MAIN: return EpisodeLogoStyle{Rgb(197, 147, 133), "image_episode", kLEVEL::Chapter};
    case kEPISODE::CRITICAL: return EpisodeLogoStyle{Rgb(211, 92, 102), "image_episode_critical", kLEVEL::Hidden};
    case kEPISODE::MEMORY:
    case kEPISODE::GIFT: return EpisodeLogoStyle{Rgb(197, 147, 133), "image_episode", kLEVEL::Empty};
    default: break;
  }
  if (sceneNumber == kDEVIATION) return EpisodeLogoStyle{Rgb(188, 204, 246), "image_episode_deviation", kLEVEL::Hidden};
  if (sceneNumber == kVIP_PARTY) return EpisodeLogoStyle{Rgb(193, 155, 222), "image_episode_vip", kLEVEL::Hidden};
  return EpisodeLogoStyle{Rgb(238, 184, 225), "image_episode_ending", kLEVEL::Hidden};
}

void UIEpisodeLogo::Initialization() {
  SLayer::Initialization();
  SetIsEscapeEvent(false);  // the card cannot be skipped
  if (m_Animation) m_Animation->Play(kEnterClip);
  SoundManager::Instance().PlayEffect("Sound", kEnterEffect, 1.f);
}

void UIEpisodeLogo::UpdateUI(const DirectionSEQData& data) {
  if (m_LabelEpisodeName) m_LabelEpisodeName->SetText(TextManager::Instance().GetBundleText(data.STRING_INDEX));
  const std::optional<EpisodeLogoStyle> style = StyleFor(data.TYPE, data.SCENE_NUMBER.CURRENT);
  if (!style) return;
  if (m_LabelEpisodeType) m_LabelEpisodeType->SetColor(style->color);
  if (m_SpriteLine) m_SpriteLine->SetColor(style->color);
  if (m_SpriteEpisodeBG) m_SpriteEpisodeBG->SetSpriteName(std::string(style->background));
  if (!m_LabelEpisodeLevel) return;
  m_LabelEpisodeLevel->sceneObject().SetActive(style->level != EpisodeLogoStyle::kLEVEL::Hidden);
  m_LabelEpisodeLevel->SetText(style->level == EpisodeLogoStyle::kLEVEL::Chapter ? std::to_string(data.SCENE_NUMBER.CURRENT)
                                                                                 : std::string());
}

void UIEpisodeLogo::EndAnimation() {
  // The flag turns a second call into a no-op, so the layer is popped once.
  if (std::exchange(m_Ended, true)) return;
  if (std::function<void()> onEnd = std::exchange(m_OnEnd, nullptr)) onEnd();
  GameManager::Instance().Pop(this);
}

HOST_COMPONENT(UIEpisodeLogo)

}  // namespace Farlane
