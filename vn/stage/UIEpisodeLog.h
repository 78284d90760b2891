#pragma once
// The episode log: every line the talk box has shown, oldest first, as a scrollable chat with
// the speakers' portraits. It keeps its own copies of the lines. While it is open the talk box
// is put away, so its text never shows through.
#include <boost/describe.hpp>
#include <vector>

#include "framework/SLayer.h"
#include "vn/StageInterfaces.h"

namespace ui {
class ScrollView;
}

namespace Farlane {

class UIEmoticon;
class UIEpisodeLogText;

class UIEpisodeLog : public SLayer {
 public:
  enum class kNOTIFY { DisposeObject = 0, ScrollViewReset = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, DisposeObject, ScrollViewReset)

  void Initialization() override;
  void UpdateUI(const VN_SCRIPT_DATA& data);
  void Show() override;
  void Hide() override;
  void OnClickExit() { Hide(); }
  void OnEscapeEvent() override { Hide(); }
  void Notify(const NotifyValue& value) override;
  void DisposeObject() override;
  // Pins the content to the newest line when the entries are taller than the view, else to
  // the oldest, and resets the position.
  void ScrollViewReset();

  int PrevCharCode() const { return m_PrevCharCode; }
  float Height() const { return m_Height; }
  const std::vector<UIEpisodeLogText*>& Entries() const { return m_TextList; }

  ui::ScrollView* m_ScrollView = nullptr;
  float kPROFILETEXTSPACING = 40;
  float kTEXTSPACING = 16;

  BOOST_DESCRIBE_CLASS(UIEpisodeLog, (), (OnClickExit), (), (m_ScrollView, kPROFILETEXTSPACING, kTEXTSPACING))

 private:
  void UpdatePosition();
  void Clear();

  std::vector<UIEpisodeLogText*> m_TextList;
  std::vector<UIEmoticon*> m_EmoticonList;
  int m_PrevCharCode = 0;
  float m_Height = 0;
  bool m_PutAwayTalkBox = false;  // the talk box was shown when the log opened
};

}  // namespace Farlane
