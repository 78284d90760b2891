#include "vn/stage/UIEpisodeLogText.h"

#include <algorithm>
#include <boost/algorithm/string/replace.hpp>
#include <charconv>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "host/Transform.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "vn/stage/UIEmoticon.h"

namespace Farlane {

namespace {

constexpr host::Color kTextColor{146 / 255.f, 105 / 255.f, 149 / 255.f, 1};
constexpr std::string_view kEpisodeAtlas = "Atlas/Episode";
constexpr int kEmoticonDepth = 120;
constexpr float kEmoticonRoom = 36;  // less room than this left on a line: the emoticon wraps
constexpr float kWrappedEmoticonShift = 6;
constexpr std::string_view kEmoticonSpace = "      ";
constexpr std::size_t kMarkerSkip = 8;  // "$%", the number and what follows it

std::string Wrap(std::string_view colour, const std::string& text) { return "[" + std::string(colour) + "]" + text + "[-]"; }

// The code points of UTF-8 text, each as its bytes; a stray byte stands alone.
std::vector<std::string> CodePoints(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + n > text.size()) n = 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

std::string UIEpisodeLogText::CheckImoticon(const std::string& text, std::vector<UIEmoticon*>& emoticons) {
  const std::vector<std::string> chars = CodePoints(text);
  std::string buffer;
  std::string measure;
  m_PrevLabelHeight = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    m_LabelText->SetText(buffer);
    const int height = static_cast<int>(m_LabelText->TextHeight());
    if (i != 0 && height > m_PrevLabelHeight) {
      measure = chars[i - 1];  // a line has wrapped: measure from its first character
      m_PrevLabelHeight = height;
    }
    if (i + 1 == chars.size()) {
      buffer += chars[i];
      break;
    }
    if (chars[i] == "$" && chars[i + 1] == "%" && i + 4 < chars.size()) {
      const std::string digits = chars[i + 2] + chars[i + 3] + chars[i + 4];
      int number = 0;
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      if (ec == std::errc{} && end == digits.data() + digits.size()) {
        m_LabelSizeCheck->SetText(measure);
        float shift = 0;
        if (m_LabelText->m_Width - m_LabelSizeCheck->NaturalWidth() < kEmoticonRoom) {
          buffer += "\n";
          m_LabelText->SetText(buffer);
          measure.clear();
          m_LabelSizeCheck->SetText(measure);
          shift = -kWrappedEmoticonShift;
        }
        // A child of the text label, so it moves with the text; the label's origin is its top corner.
        // The picture hangs from its top corner, so it is raised by one row to stand in the row
        // the text has reached rather than below it.
        const float measured = m_LabelSizeCheck->NaturalWidth();
        m_LabelSizeCheck->SetText("0");
        const float rowHeight = m_LabelSizeCheck->TextHeight();
        m_LabelSizeCheck->SetText(measure);
        if (UIEmoticon* emoticon = PoolManager::Instance().Pop<UIEmoticon>(&m_LabelText->transform())) {
          emoticon->CacheTransform().SetParent(&m_LabelText->transform());
          emoticon->CacheTransform().SetLocalPosition(
              {measured + shift, -std::max(0.f, m_LabelText->TextHeight() - rowHeight), 0});
          emoticon->Show();
          emoticon->UpdateUI(number, kEmoticonDepth);
          emoticons.push_back(emoticon);
        }
        buffer += kEmoticonSpace;
        measure += kEmoticonSpace;
        i += kMarkerSkip - 1;
        continue;
      }
    }
    buffer += chars[i];
    measure += chars[i];
  }
  m_LabelText->SetText("");
  return buffer;
}

// The text hangs from its top corner on its side; set before the text is measured, since the
// label lays its text out for its alignment.
void UIEpisodeLogText::SetSide(bool rightSide) {
  m_LabelText->m_Alignment = rightSide ? 1 : -1;
  m_LabelText->m_Pivot = {rightSide ? 1.f : 0.f, 1.f};
}

// The bubble stands in from its side by the portrait's column and below the name row when there
// is one; it is as wide as the widest line and as tall as the wrapped text, with its padding.
// An entry with a portrait is at least as tall as the portrait.
void UIEpisodeLogText::Place(bool rightSide, bool nameRow, bool portrait) {
  const float side = rightSide ? -1.f : 1.f;  // from the side towards the middle
  const float edge = (rightSide ? m_PlayerTextPos.x : m_OtherTextPos.x) + side * m_ProfileIndent;
  const float top = nameRow ? -m_NameRowHeight : 0;
  const host::Vec2 text = m_LabelText->TextSize();
  const host::Vec2 bubble{text.x + 2 * m_BubblePadding.x, text.y + 2 * m_BubblePadding.y};
  m_LabelText->transform().SetLocalPosition({edge + side * m_BubblePadding.x, top - m_BubblePadding.y, 0});
  if (m_SpriteTextBG) {
    m_SpriteTextBG->m_Pivot = m_LabelText->m_Pivot;
    m_SpriteTextBG->SetSize(bubble.x, bubble.y);
    m_SpriteTextBG->transform().SetLocalPosition({edge, top, 0});
  }
  // A line without text (narration that only moves the story on) keeps its place but no bubble.
  const bool empty = m_LabelText->PlainText().empty();
  if (m_SpriteTextBG) m_SpriteTextBG->sceneObject().SetActive(!empty);
  m_Height = empty ? 0 : -top + bubble.y;
  if (portrait && m_SpriteProfile) m_Height = std::max(m_Height, m_SpriteProfile->m_Height);
}

void UIEpisodeLogText::UpdateUI(const VN_SCRIPT_DATA& data, int prevCharCode, std::vector<UIEmoticon*>& emoticons) {
  m_ScriptData = data.Copy();
  boost::algorithm::replace_all(m_ScriptData.TEXT, "{0}", DataManager::Instance().PlayerName());
  m_Height = 0;
  if (!m_LabelText || !m_LabelSizeCheck) return Show();
  const int speaker = m_ScriptData.NAME_CODE;
  const bool isPlayer = speaker == Constants::kPLAYER;
  const bool newSpeaker = speaker != 0 && speaker != prevCharCode;
  const bool rightSide = isPlayer || speaker == 0;
  SetSide(rightSide);
  const std::string text = CheckImoticon(m_ScriptData.TEXT, emoticons);
  if (m_PlayerProfile) m_PlayerProfile->SetActive(false);
  m_LabelText->SetColor(kTextColor);

  auto showProfile = [&](bool show) {
    if (m_SpriteProfile) m_SpriteProfile->sceneObject().SetActive(show);
    if (m_LabelName) m_LabelName->sceneObject().SetActive(show);
  };
  if (m_SpriteTextBG) m_SpriteTextBG->SetSpriteName(speaker == 0 ? "talkbox_log_0" : "talkbox_log_1");

  if (newSpeaker && isPlayer) {
    showProfile(false);
    if (m_PlayerProfile) m_PlayerProfile->SetActive(true);
    m_LabelText->SetText(Wrap("3f3f44", text));
    Place(true, false, true);
  } else if (newSpeaker) {
    showProfile(true);
    if (m_LabelName) m_LabelName->SetText(TextManager::Instance().GetBundleText(speaker));
    if (m_SpriteProfile) {
      if (m_SpriteProfile->m_Atlas.empty()) m_SpriteProfile->SetAtlas(std::string(kEpisodeAtlas));
      m_SpriteProfile->SetSpriteName("log_" + std::to_string(speaker));
    }
    if (m_ProfilePivot) m_ProfilePivot->transform().SetLocalPosition(m_OtherTextPos);
    m_LabelText->SetText(Wrap("3e3e44", text));
    Place(false, true, true);
  } else {
    showProfile(false);
    if (speaker == 0) {
      m_LabelText->SetText(Wrap("FFFFFF", text));
      m_LabelText->SetColor({1, 1, 1, 1});
      Place(true, false, false);
    } else {
      m_LabelText->SetText(Wrap(isPlayer ? "3f3f44" : "3e3e44", text));
      Place(isPlayer, false, false);
    }
  }
  Show();
}

bool UIEpisodeLogText::ShowsPortrait() const {
  return (m_SpriteProfile && m_SpriteProfile->sceneObject().activeSelf()) || (m_PlayerProfile && m_PlayerProfile->activeSelf());
}

void UIEpisodeLogText::DisposeObject() { PoolManager::Instance().Push<UIEpisodeLogText>(this); }

HOST_COMPONENT(UIEpisodeLogText)

}  // namespace Farlane
