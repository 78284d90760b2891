#pragma once
// The talk box: the speaker's name plate and the line's text, typed piece by piece at the
// line's speed, with emoticon pictures set into the text. A tap completes the line; in the
// auto modes the line holds for an end delay after its last piece so it can be read. Every
// line goes on to the episode log, when one is on the layer stack.
//
// The whole line goes into the talk label once, as it will read when complete, and typing only
// raises the label's visible count: a typed piece lays nothing out and allocates nothing. Where
// an emoticon needs the line's measure (the room left on its row, the height so far), the line
// is measured piece by piece once, when it starts.
#include <boost/describe.hpp>
#include <map>
#include <string>
#include <string_view>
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
  // The back key is the episode top bar's exit.
  void OnEscapeEvent() override;
  void DisposeObject() override;
  void OnUpdate(float dt) override;

  // A portrait of width `charSize` stands inside the box for the coming line: the text wraps
  // short of it.
  void TalkboxOnChar(float charSize);
  int Panel() const;

  // The text printed so far, without the colour wrapper.
  std::string_view PrintText() const { return std::string_view(m_LineText).substr(0, m_PrintedBytes); }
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
  // Where the line stands once a piece is typed.
  struct PieceEnd {
    std::size_t bytes = 0;  // of m_LineText
    int visible = 0;        // characters of the talk label that show
  };
  // An emoticon placed when the line starts, shown when the piece it replaces is typed.
  struct PendingEmoticon {
    int piece = 0;  // the dequeue count that shows it
    UIEmoticon* emoticon = nullptr;
  };

  bool IsAutoMode() const;
  void ShowNamePlate(int nameCode);
  void ReleaseEmoticons();
  void PrepareLine(const std::string& text);
  void MeasureEmoticonLine();
  void CountVisible();
  void PrintToken();
  UIEmoticon* PlaceEmoticon(int number, float measured);
  void ShowEmoticonsUpTo(int piece);
  std::string Wrapped(std::string_view text) const;
  void UpdateTalk(std::string_view text);
  float WrapWidth() const;
  void SetWrapWidth(float width);

  float m_EndDelay = 0;
  float m_TypingTime = 0;
  float m_TypingSpeed = 0;
  VNAction m_EndCallback;
  // The line as it reads when complete (emoticon room included); the first m_PrintedBytes of
  // it are printed.
  std::string m_LineText;
  std::size_t m_PrintedBytes = 0;
  bool m_IsFastAuto = false;
  int m_PrevLabelHeight = 0;
  std::vector<std::string> m_TextQueue;  // the line's pieces; the first m_QueueDequeueCount are typed
  std::vector<PieceEnd> m_PieceEnds;     // one per piece
  std::map<int, int> m_Emoticon;
  int m_QueueDequeueCount = 0;
  std::string m_DequeueString;
  std::vector<PendingEmoticon> m_PendingEmoticons;  // in the order they show
  std::size_t m_NextEmoticon = 0;
  std::vector<UIEmoticon*> m_EmoticonList;
  bool m_IsOnChar = false;
  float m_BasicSize = 0;
};

}  // namespace Farlane
