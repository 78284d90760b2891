#pragma once
// The picture above the characters: a collectible illustration shown whole in a frame that
// closes on touch, or a cut scene seen through a mask. Either is animated with the effects of
// the background; a new illustration the player does not own yet is reported to the episode
// play, which grants it when the episode completes.
#include <boost/describe.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vn/StageInterfaces.h"
#include "vn/stage/PictureEffect.h"

namespace ui {
class Label;
class Panel;
class Texture;
class TouchArea;
}  // namespace ui

namespace Farlane {

// An illustration name: its characters 2-3 name the character and 4-5 the index within it.
struct IllustName {
  std::string name;
  int charCode = 0;
  int index = 0;

  // Nullopt when the name is too short or those characters are not digits.
  static std::optional<IllustName> Parse(std::string_view name);
};

class UICutScene : public UIBaseCutScene, public PictureEffectSettings {
 public:
  static constexpr int kILLUST = 0;
  static constexpr int kCUTSCENE = 1;
  static constexpr int kFRAME_TEXT_VALUE = 4208;
  using kEffect = kPICTURE_EFFECT;

  void Initialization() override;
  void UpdateUI(const VN_ILLUST_DATA& data) override;
  void FinishDirection() override;
  void DisposeObject() override;
  void OnClickShare();
  void OnClickTouch();

  // The episode play keeps the newly seen illustration (one slot) to grant it at completion.
  void SetOnNewIllust(std::function<void(const IllustName&)> onNewIllust) { m_OnNewIllust = std::move(onNewIllust); }
  // Sharing a numbered illustration: its picture name and number.
  void SetOnShare(std::function<void(const std::string& name, int number)> onShare) { m_OnShare = std::move(onShare); }
  const VN_ILLUST_DATA& Data() const { return m_Data; }

  ui::Texture* m_Texture = nullptr;
  ui::TouchArea* m_ColliderIllust = nullptr;
  host::SceneObject* m_ObjectIllust = nullptr;
  ui::Label* m_LabelRuby = nullptr;
  ui::Panel* m_AlphaPanel = nullptr;
  int m_CutSceneDepth = 6;
  int m_IllustDepth = 20;

  BOOST_DESCRIBE_CLASS(UICutScene, (PictureEffectSettings), (OnClickShare, OnClickTouch), (),
                       (m_Texture, m_ColliderIllust, m_ObjectIllust, m_LabelRuby, m_AlphaPanel, m_CutSceneDepth, m_IllustDepth))

 private:
  void SetPictureDepth(int layerDepth);
  void ShowIllustration();
  void ShowCutScene();
  void RecordIllustration();

  int m_Effect = 0;
  VN_ILLUST_DATA m_Data;
  PictureEffect m_Routine;
  std::function<void(const IllustName&)> m_OnNewIllust;
  std::function<void(const std::string&, int)> m_OnShare;
};

}  // namespace Farlane
