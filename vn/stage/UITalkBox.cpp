#include "vn/stage/UITalkBox.h"

#include <fmt/format.h>
#include <algorithm>
#include <boost/algorithm/string/replace.hpp>
#include <iterator>
#include <utility>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Sprite.h"
#include "ui/TextMarkup.h"
#include "vn/stage/TalkText.h"
#include "vn/stage/UIEmoticon.h"
#include "vn/stage/UIEpisodeLog.h"
#include "vn/stage/UIEpisodeTopBar.h"

namespace Farlane {

namespace {
// Name plates exist for the speakers 1 to 5; every other speaker shares plate 0.
constexpr int kLAST_NAME_PLATE = 5;
// The emoticon sits this far right of the text before it, and its foot this far above the
// talk label's bottom.
constexpr float kEMOTICON_GAP = 2;
constexpr float kEMOTICON_RISE = 32;
}  // namespace

void UITalkBox::Initialization() {
  // Only the depth is taken from the layer base: the talk box keeps its own escape flags.
  UpdateDepth();
  m_TalkColor = "ffffff";
  m_BasicSize = WrapWidth();
  PoolManager& pools = PoolManager::Instance();
  if (!pools.HasKey<UIEmoticon>()) pools.Create<UIEmoticon>(Constants::kPREFAB_UI_EPISODE_EMOTICON, 1);
}

float UITalkBox::WrapWidth() const { return m_LabelTalk ? m_LabelTalk->m_Width : 0; }

void UITalkBox::SetWrapWidth(float width) {
  if (m_LabelTalk) m_LabelTalk->SetSize(width, m_LabelTalk->m_Height);
}

bool UITalkBox::IsAutoMode() const {
  const VNScriptPlayer* player = VNScriptPlayer::Current();
  return player && player->Auto() != kAUTO::None;
}

int UITalkBox::Panel() const { return m_Panel ? m_Panel->depth() : Depth(); }

void UITalkBox::TalkboxOnChar(float charSize) {
  SetWrapWidth(m_BasicSize);
  m_IsOnChar = true;
  SetWrapWidth(static_cast<float>(m_SpareWidth + static_cast<int>(m_BasicSize - charSize)));
}

void UITalkBox::ShowNamePlate(int nameCode) {
  if (nameCode == 0) {
    if (m_ObjectCharacterName) m_ObjectCharacterName->SetActive(false);
    return;
  }
  if (m_ObjectCharacterName) m_ObjectCharacterName->SetActive(true);
  if (m_SpriteNameBG) m_SpriteNameBG->SetSpriteName(fmt::format("name_{}", nameCode <= kLAST_NAME_PLATE ? nameCode : 0));
  if (m_LabelCharacterName) m_LabelCharacterName->SetText(TextManager::Instance().GetBundleText(nameCode));
}

// Every emoticon of the line goes back to the pool, shown or still waiting for its piece.
void UITalkBox::ReleaseEmoticons() {
  for (const PendingEmoticon& pending : m_PendingEmoticons) pending.emoticon->DisposeObject();
  m_PendingEmoticons.clear();
  m_NextEmoticon = 0;
  m_EmoticonList.clear();
}

void UITalkBox::UpdateUI(const VN_SCRIPT_DATA& scriptData, VNAction callback) {
  if (m_IsOnChar)
    m_IsOnChar = false;
  else
    SetWrapWidth(m_BasicSize);
  if (!CacheSceneObject().activeSelf()) {
    if (m_LabelSizeCheck) m_LabelSizeCheck->SetText("");
    CacheSceneObject().SetActive(true);
  }
  const VNScriptPlayer* player = VNScriptPlayer::Current();
  m_IsFastAuto = player && player->Auto() == kAUTO::FastAuto;
  ShowNamePlate(scriptData.NAME_CODE);

  VN_SCRIPT_DATA line = scriptData.Copy();
  boost::algorithm::replace_all(line.TEXT, "{0}", DataManager::Instance().PlayerName());

  m_EndCallback = std::move(callback);
  ReleaseEmoticons();
  if (line.TEXT.empty()) {
    PrepareLine(line.TEXT);
    FinishDirection();
  } else {
    m_EndDelay = 0;
    PrepareLine(line.TEXT);
    if (m_IsFastAuto) {
      FinishDirection();
      Show();
    }
    m_TypingSpeed = line.SPEED == 0 ? kTYPING_DELAY : kTYPING_DELAY / line.SPEED;
    m_TypingTime = m_TypingSpeed;
  }
  if (UIEpisodeLog* log = GameManager::Instance().GetObject<UIEpisodeLog>()) log->UpdateUI(line);
}

// Cuts the line into pieces, works out what the label reads and shows after each piece, and
// puts the whole line into the label with nothing showing yet.
void UITalkBox::PrepareLine(const std::string& text) {
  TalkPieces pieces = SplitTalkText(text);
  m_TextQueue = std::move(pieces.tokens);
  m_Emoticon = std::move(pieces.emoticons);
  m_QueueDequeueCount = 0;
  m_PrintedBytes = 0;
  m_PrevLabelHeight = 0;
  m_LineText.clear();
  m_PieceEnds.clear();
  m_PendingEmoticons.clear();
  m_NextEmoticon = 0;

  const bool placesEmoticons = std::any_of(m_Emoticon.begin(), m_Emoticon.end(), [&](const auto& marker) {
    return marker.first >= 1 && marker.first <= static_cast<int>(m_TextQueue.size());
  });
  if (placesEmoticons) {
    MeasureEmoticonLine();
  } else {
    for (const std::string& piece : m_TextQueue) {
      m_LineText += piece;
      m_PieceEnds.push_back({m_LineText.size(), 0});
    }
  }
  CountVisible();
  m_EmoticonList.reserve(m_PendingEmoticons.size());
  if (m_LabelSizeCheck) m_LabelSizeCheck->SetText("");
  if (!m_LabelTalk) return;
  m_LabelTalk->SetText(Wrapped(m_LineText));
  m_LabelTalk->SetVisibleCount(m_TextQueue.empty() ? -1 : 0);
}

// Prints the line piece by piece into the labels, as typing did before the whole line was set
// at once, to learn where each emoticon goes and whether it needs a row of its own: the
// measuring label holds the current row, and the talk label's height tells when a row starts.
void UITalkBox::MeasureEmoticonLine() {
  if (m_LabelSizeCheck) m_LabelSizeCheck->SetText("");
  UpdateTalk(m_LineText);
  const int lastMarker = std::prev(m_Emoticon.end())->first;
  for (std::size_t i = 0; i < m_TextQueue.size(); ++i) {
    m_DequeueString = m_TextQueue[i];
    const int k = static_cast<int>(i) + 1;
    if (k > lastMarker) {
      m_LineText += m_DequeueString;  // past the last emoticon nothing needs measuring
    } else if (auto marker = m_Emoticon.find(k); marker != m_Emoticon.end()) {
      const float measured = m_LabelSizeCheck ? m_LabelSizeCheck->NaturalWidth() : 0;
      if (WrapWidth() - measured <= kEMOTICON_ROOM) m_LineText += '\n';
      m_LineText += kEMOTICON_SPACE;
      UpdateTalk(m_LineText);
      if (UIEmoticon* emoticon = PlaceEmoticon(marker->second, measured)) m_PendingEmoticons.push_back({k, emoticon});
      if (m_LabelSizeCheck) {
        m_LabelSizeCheck->SetSize(m_LabelSizeCheck->NaturalWidth(), m_LabelSizeCheck->m_Height);
        m_LabelSizeCheck->SetText(m_LabelSizeCheck->text() + kEMOTICON_SPACE);
      }
    } else {
      m_LineText += m_DequeueString;
      if (m_LabelSizeCheck) m_LabelSizeCheck->SetText(m_LabelSizeCheck->text() + m_DequeueString);
      UpdateTalk(m_LineText);
    }
    m_PieceEnds.push_back({m_LineText.size(), 0});
  }
}

// The label counts the characters that show, markup excluded; a piece that is a tag shows none.
void UITalkBox::CountVisible() {
  const std::string wrapper = Wrapped("");
  const int wrapperCharacters = static_cast<int>(ui::ParseMarkup(wrapper).chars.size());
  if (m_LineText.find('[') == std::string::npos) {
    // No markup in the text: every code point shows.
    int count = wrapperCharacters;
    std::size_t from = 0;
    for (PieceEnd& end : m_PieceEnds) {
      for (std::size_t b = from; b < end.bytes; ++b)
        if ((static_cast<unsigned char>(m_LineText[b]) & 0xC0) != 0x80) ++count;
      from = end.bytes;
      end.visible = count;
    }
    // A stray byte reads as a character of its own: the last piece shows the whole line whatever.
    if (!m_PieceEnds.empty()) m_PieceEnds.back().visible = static_cast<int>(ui::ParseMarkup(Wrapped(m_LineText)).chars.size());
    return;
  }
  // Each printed prefix is read as the label reads it. A prefix that ends inside a tag cut into
  // several pieces (a colour with alpha is cut into three) counts the tag's start as text, which
  // the whole line does not show: a later, smaller count bounds it.
  const std::string open = "[" + m_TalkColor + "]";
  for (PieceEnd& end : m_PieceEnds) {
    const std::string_view printed = std::string_view(m_LineText).substr(0, end.bytes);
    end.visible = static_cast<int>(ui::ParseMarkup(open + std::string(printed)).chars.size());
  }
  for (std::size_t i = m_PieceEnds.size(); i-- > 1;)
    m_PieceEnds[i - 1].visible = std::min(m_PieceEnds[i - 1].visible, m_PieceEnds[i].visible);
}

void UITalkBox::OnUpdate(float dt) {
  if (m_EndDelay > 0) {
    m_EndDelay -= dt;
    if (m_EndDelay > 0 && IsAutoMode()) return;
    FinishDirection();
    return;
  }
  if (m_QueueDequeueCount >= static_cast<int>(m_TextQueue.size())) return;
  m_TypingTime += dt;
  if (m_TypingTime <= m_TypingSpeed) return;
  m_TypingTime -= m_TypingSpeed;
  PrintToken();
  if (m_QueueDequeueCount == static_cast<int>(m_TextQueue.size())) m_EndDelay = kTYPING_END_DELAY;
}

void UITalkBox::PrintToken() {
  const int k = ++m_QueueDequeueCount;
  const PieceEnd& end = m_PieceEnds[static_cast<std::size_t>(k - 1)];
  m_DequeueString = m_TextQueue[static_cast<std::size_t>(k - 1)];
  m_PrintedBytes = end.bytes;
  if (m_LabelTalk) m_LabelTalk->SetVisibleCount(end.visible);
  ShowEmoticonsUpTo(k);
}

UIEmoticon* UITalkBox::PlaceEmoticon(int number, float measured) {
  // The emoticon shares the talk label's parent, so the label's local position places it.
  host::Transform* textParent = m_LabelTalk ? m_LabelTalk->transform().parent() : nullptr;
  UIEmoticon* emoticon = PoolManager::Instance().Pop<UIEmoticon>(textParent ? textParent : &CacheTransform());
  if (!emoticon) return nullptr;
  host::Vec3 at = m_LabelTalk ? m_LabelTalk->transform().localPosition() : host::Vec3{};
  at.x += measured + kEMOTICON_GAP;
  at.y -= (m_LabelTalk ? m_LabelTalk->TextHeight() : 0) - kEMOTICON_RISE;
  emoticon->CacheTransform().SetLocalPosition(at);
  // Panel depths order the whole screen, so the emoticon's panel goes just above the box's.
  emoticon->UpdateUI(number, Panel() + 1);
  emoticon->Hide();
  return emoticon;
}

void UITalkBox::ShowEmoticonsUpTo(int piece) {
  for (; m_NextEmoticon < m_PendingEmoticons.size() && m_PendingEmoticons[m_NextEmoticon].piece <= piece; ++m_NextEmoticon) {
    UIEmoticon* emoticon = m_PendingEmoticons[m_NextEmoticon].emoticon;
    emoticon->Show();
    m_EmoticonList.push_back(emoticon);
  }
}

std::string UITalkBox::Wrapped(std::string_view text) const {
  std::string wrapped;
  wrapped.reserve(text.size() + m_TalkColor.size() + 5);
  wrapped.append("[").append(m_TalkColor).append("]").append(text).append("[-]");
  return wrapped;
}

void UITalkBox::UpdateTalk(std::string_view text) {
  if (!m_LabelTalk) return;
  m_LabelTalk->SetText(Wrapped(text));
  const int height = static_cast<int>(m_LabelTalk->TextHeight());
  if (height > m_PrevLabelHeight) {
    if (m_PrevLabelHeight != 0) OnChangeLine(m_DequeueString);
    m_PrevLabelHeight = height;
  }
}

void UITalkBox::OnChangeLine(const std::string& text) {
  if (m_LabelSizeCheck) m_LabelSizeCheck->SetText(text);
}

void UITalkBox::FinishDirection() {
  if (!EnableDirection()) return;
  if (m_QueueDequeueCount < static_cast<int>(m_TextQueue.size())) {
    m_QueueDequeueCount = static_cast<int>(m_TextQueue.size());
    m_PrintedBytes = m_LineText.size();
    if (m_LabelTalk) m_LabelTalk->SetVisibleCount(-1);
    ShowEmoticonsUpTo(m_QueueDequeueCount);
    m_EndDelay = kTYPING_END_DELAY;
  }
  m_Emoticon.clear();
  if (m_IsFastAuto) {
    // The direction stays on for a short hold, so auto play does not race through the lines.
    Invoke("EndCallback", kTYPING_END_DELAY * 0.1f);
    if (VNAction callback = std::exchange(m_EndCallback, nullptr)) callback();
    return;
  }
  EndCallback();
}

void UITalkBox::EndCallback() {
  if (VNAction callback = std::exchange(m_EndCallback, nullptr)) callback();
  SetEnableDirection(false);
}

void UITalkBox::Notify(const NotifyValue& value) {
  if (value.As<kNOTIFY>() != kNOTIFY::Clear) return;
  if (m_ObjectCharacterName) m_ObjectCharacterName->SetActive(false);
  if (m_LabelTalk) {
    m_LabelTalk->SetText("");
    m_LabelTalk->SetVisibleCount(-1);
  }
}

void UITalkBox::OnEscapeEvent() { UIEpisodeTopBar::BackKeyInEpisode(); }

void UITalkBox::DisposeObject() {
  CancelInvoke();
  ReleaseEmoticons();
  m_EndCallback = nullptr;
  m_TextQueue.clear();
  m_PieceEnds.clear();
  m_QueueDequeueCount = 0;
  m_Emoticon.clear();
  m_EndDelay = 0;
  SLayer::DisposeObject();
}

HOST_COMPONENT(UITalkBox)

}  // namespace Farlane
