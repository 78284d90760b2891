#pragma once
// The title card played before an episode: its name, its chapter and a look by episode kind.
// When the card's animation ends, the episode starts and the card goes away.
#include <boost/describe.hpp>
#include <functional>
#include <optional>
#include <string_view>

#include "framework/SLayer.h"
#include "host/Math.h"
#include "vn/script/ScriptRecords.h"

namespace ui {
class Animation;
class Label;
class Sprite;
}  // namespace ui

namespace Farlane {

struct EpisodeLogoStyle {
  enum class kLEVEL { Chapter, Empty, Hidden };
  host::Color color;
  std::string_view background;
  kLEVEL level = kLEVEL::Hidden;
};

class UIEpisodeLogo : public SLayer {
 public:
  static constexpr int kVIP_PARTY = 201;
  static constexpr int kDEVIATION = 202;

  // The look of an episode of kind `type` (kEPISODE) and scene number `sceneNumber`; nullopt
  // keeps the template's look.
  static std::optional<EpisodeLogoStyle> StyleFor(int type, int sceneNumber);

  void Initialization() override;
  void UpdateUI(const DirectionSEQData& data);
  void EndAnimation();

  // What the end of the card does before it goes (the episode play shows its layers and plays).
  void SetOnEnd(std::function<void()> onEnd) { m_OnEnd = std::move(onEnd); }

  ui::Label* m_LabelEpisodeName = nullptr;
  ui::Label* m_LabelEpisodeLevel = nullptr;
  ui::Label* m_LabelEpisodeType = nullptr;
  ui::Sprite* m_SpriteLine = nullptr;
  ui::Sprite* m_SpriteEpisodeBG = nullptr;
  ui::Animation* m_Animation = nullptr;

  BOOST_DESCRIBE_CLASS(UIEpisodeLogo, (), (EndAnimation), (),
                       (m_LabelEpisodeName, m_LabelEpisodeLevel, m_LabelEpisodeType, m_SpriteLine, m_SpriteEpisodeBG,
                        m_Animation))

 private:
  std::function<void()> m_OnEnd;
  bool m_Ended = false;
};

}  // namespace Farlane
