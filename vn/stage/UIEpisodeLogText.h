#pragma once
// One line of the episode log: a speech bubble with the speaker's portrait and name when the
// speaker changes, the player's lines on the right, narration in its own bubble. Pooled.
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "framework/SObject.h"
#include "host/Math.h"
#include "vn/StageInterfaces.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

namespace Farlane {

class UIEmoticon;

class UIEpisodeLogText : public SObject {
 public:
  // Fills the entry for `data`; `prevCharCode` is the speaker of the newest entry before it.
  // The emoticons placed in the text are added to `emoticons`.
  void UpdateUI(const VN_SCRIPT_DATA& data, int prevCharCode, std::vector<UIEmoticon*>& emoticons);
  void DisposeObject() override;

  const VN_SCRIPT_DATA& ScriptData() const { return m_ScriptData; }
  bool ShowsPortrait() const;
  float TextHeight() const;

  ui::Sprite* m_SpriteProfile = nullptr;
  ui::Label* m_LabelName = nullptr;
  ui::Sprite* m_SpriteTextBG = nullptr;
  ui::Label* m_LabelText = nullptr;
  ui::Label* m_LabelSizeCheck = nullptr;
  host::SceneObject* m_PlayerProfile = nullptr;
  host::SceneObject* m_ProfilePivot = nullptr;
  host::Vec3 m_PlayerTextPos{330, 0, 0};
  host::Vec3 m_OtherTextPos{-330, 0, 0};

  BOOST_DESCRIBE_CLASS(UIEpisodeLogText, (), (), (),
                       (m_SpriteProfile, m_LabelName, m_SpriteTextBG, m_LabelText, m_LabelSizeCheck, m_PlayerProfile,
                        m_ProfilePivot, m_PlayerTextPos, m_OtherTextPos))

 private:
  // Sets the emoticons of the log's marker ("$%" and a three-digit number) into the text and
  // returns the text with room left for them.
  std::string CheckImoticon(const std::string& text, std::vector<UIEmoticon*>& emoticons);
  void Place(bool rightSide);

  VN_SCRIPT_DATA m_ScriptData;
  int m_PrevLabelHeight = 0;
};

}  // namespace Farlane
