#pragma once
// One line of the episode log: a speech bubble with the speaker's portrait and name when the
// speaker changes, the player's lines on the right, narration in its own bubble. Pooled.
// The bubble is fitted to the wrapped text with a padding; a speaker's first line carries a row
// with the name above its bubble, beside the portrait.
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
  // The room the entry takes from its top: the bubble, below the name row when the entry shows
  // its speaker, and at least the portrait.
  float Height() const { return m_Height; }

  ui::Sprite* m_SpriteProfile = nullptr;
  ui::Label* m_LabelName = nullptr;
  ui::Sprite* m_SpriteTextBG = nullptr;
  ui::Label* m_LabelText = nullptr;
  ui::Label* m_LabelSizeCheck = nullptr;
  host::SceneObject* m_PlayerProfile = nullptr;
  host::SceneObject* m_ProfilePivot = nullptr;
  host::Vec3 m_PlayerTextPos{330, 0, 0};
  host::Vec3 m_OtherTextPos{-330, 0, 0};
  // Room between the bubble's edge and its text.
  host::Vec2 m_BubblePadding{20, 14};
  // How far the bubbles stand in from their side, so the portrait has its column.
  float m_ProfileIndent = 84;
  float m_NameRowHeight = 44;

  BOOST_DESCRIBE_CLASS(UIEpisodeLogText, (), (), (),
                       (m_SpriteProfile, m_LabelName, m_SpriteTextBG, m_LabelText, m_LabelSizeCheck, m_PlayerProfile,
                        m_ProfilePivot, m_PlayerTextPos, m_OtherTextPos, m_BubblePadding, m_ProfileIndent, m_NameRowHeight))

 private:
  // Sets the emoticons of the log's marker ("$%" and a three-digit number) into the text and
  // returns the text with room left for them.
  std::string CheckImoticon(const std::string& text, std::vector<UIEmoticon*>& emoticons);
  void SetSide(bool rightSide);
  void Place(bool rightSide, bool nameRow, bool portrait);

  VN_SCRIPT_DATA m_ScriptData;
  int m_PrevLabelHeight = 0;
  float m_Height = 0;
};

}  // namespace Farlane
