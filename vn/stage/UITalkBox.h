#pragma once
// The talk box: the speaker's name plate and the line's text, typed piece by piece at the
// line's speed, with emoticon pictures set into the text. A tap completes the line; in the
// auto modes the line holds for an end delay after its last piece so it can be read. Every
// line goes on to the episode log, when one is on the layer stack.
#include <boost/describe.hpp>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "vn/StageInterfaces.h"

namespace host {
class SceneObject;
}
namespace ui {
class Label;
class Sprite;
}  // namespace ui

namespace Farlane {

class UIEmoticon;

class UITalkBox : public UIBaseTalkBox {
 public:
  enum class kNOTIFY { Clear = 0 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, Clear)

  // An emoticon needs this much room left on the current line, else it starts a new one.
  static constexpr float kEMOTICON_ROOM = 35;
  static constexpr const char* kEMOTICON_SPACE = "      ";

  void Awake() override { Initialization(); }
  void Initialization() override;
  void UpdateUI(const VN_SCRIPT_DATA& scriptData, VNAction callback) override;
  void OnChangeLine(const std::string& text) override;
  void FinishDirection() override;
  // Calls the line's continuation if it is still pending, then ends the direction.
  void EndCallback();
  void Notify(const NotifyValue& value) override;
  void DisposeObject() override;
  void OnUpdate(float dt) override;

  // A portrait of width `charSize` stands inside the box for the coming line: the text wraps
  // short of it.
  void TalkboxOnChar(float charSize);
  int Panel() const;

  // The text printed so far, without the colour wrapper.
  const std::string& PrintText() const { return m_PrintText; }
  float TypingSpeed() const { return m_TypingSpeed; }
  const std::vector<UIEmoticon*>& Emoticons() const { return m_EmoticonList; }

  float kTYPING_DELAY = 0.25f;
  float kTYPING_END_DELAY = 0.25f;
  std::string m_TalkColor = "000000";
  int m_SpareWidth = 0;
  ui::Label* m_LabelTalk = nullptr;
  ui::Label* m_LabelSizeCheck = nullptr;
  ui::Sprite* m_SpriteNameBG = nullptr;
  ui::Label* m_LabelCharacterName = nullptr;
  host::SceneObject* m_ObjectCharacterName = nullptr;

  BOOST_DESCRIBE_CLASS(UITalkBox, (), (EndCallback),
                       (kTYPING_DELAY, kTYPING_END_DELAY, m_SpareWidth, m_LabelTalk, m_LabelSizeCheck, m_SpriteNameBG,
                        m_LabelCharacterName, m_ObjectCharacterName),
                       ())

 private:
  bool IsAutoMode() const;
  void ShowNamePlate(int nameCode);
  void ReleaseEmoticons();
  void PrintToken();
  void PlaceEmoticon(int number);
  void UpdateTalk(const std::string& text);
  float WrapWidth() const;
  void SetWrapWidth(float width);

  float m_EndDelay = 0;
  float m_TypingTime = 0;
  float m_TypingSpeed = 0;
  VNAction m_EndCallback;
  std::string m_PrintText;
  bool m_IsFastAuto = false;
  int m_PrevLabelHeight = 0;
  std::deque<std::string> m_TextQueue;
  std::map<int, int> m_Emoticon;
  int m_QueueDequeueCount = 0;
  std::string m_DequeueString;
  bool m_IsFinishDirection = false;
  std::vector<UIEmoticon*> m_EmoticonList;
  bool m_IsOnChar = false;
  float m_BasicSize = 0;
};

}  // namespace Farlane
