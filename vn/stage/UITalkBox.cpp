#include "vn/stage/UITalkBox.h"

#include <boost/algorithm/string/replace.hpp>
#include <fmt/format.h>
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
#include "vn/stage/TalkText.h"
#include "vn/stage/UIEmoticon.h"
#include "vn/stage/UIEpisodeLog.h"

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

void UITalkBox::ReleaseEmoticons() {
  for (UIEmoticon* emoticon : std::exchange(m_EmoticonList, {})) emoticon->DisposeObject();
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
    m_PrintText.clear();
    UpdateTalk(m_PrintText);
    FinishDirection();
  } else {
    m_PrevLabelHeight = 0;
    m_EndDelay = 0;
    m_PrintText.clear();
    UpdateTalk(m_PrintText);
    TalkPieces pieces = SplitTalkText(line.TEXT);
    m_TextQueue.assign(std::make_move_iterator(pieces.tokens.begin()), std::make_move_iterator(pieces.tokens.end()));
    m_Emoticon = std::move(pieces.emoticons);
    m_QueueDequeueCount = 0;
    if (m_IsFastAuto) {
      FinishDirection();
      Show();
    }
    m_TypingSpeed = line.SPEED == 0 ? kTYPING_DELAY : kTYPING_DELAY / line.SPEED;
    m_TypingTime = m_TypingSpeed;
  }
  if (UIEpisodeLog* log = GameManager::Instance().GetObject<UIEpisodeLog>()) log->UpdateUI(line);
}

void UITalkBox::OnUpdate(float dt) {
  if (m_EndDelay > 0) {
    m_EndDelay -= dt;
    if (m_EndDelay > 0 && IsAutoMode()) return;
    FinishDirection();
    return;
  }
  if (m_TextQueue.empty()) return;
  m_TypingTime += dt;
  if (m_TypingTime <= m_TypingSpeed) return;
  m_TypingTime -= m_TypingSpeed;
  if (!m_IsFinishDirection) PrintToken();
  if (m_TextQueue.empty()) m_EndDelay = kTYPING_END_DELAY;
}

void UITalkBox::PrintToken() {
  m_DequeueString = std::move(m_TextQueue.front());
  m_TextQueue.pop_front();
  const int k = ++m_QueueDequeueCount;
  if (auto marker = m_Emoticon.find(k); marker != m_Emoticon.end()) {
    PlaceEmoticon(marker->second);
    return;
  }
  m_PrintText += m_DequeueString;
  if (m_LabelSizeCheck) m_LabelSizeCheck->SetText(m_LabelSizeCheck->text() + m_DequeueString);
  UpdateTalk(m_PrintText);
}

void UITalkBox::PlaceEmoticon(int number) {
  const float measured = m_LabelSizeCheck ? m_LabelSizeCheck->NaturalWidth() : 0;
  if (WrapWidth() - measured > kEMOTICON_ROOM)
    m_PrintText += kEMOTICON_SPACE;
  else
    m_PrintText += std::string("\n") + kEMOTICON_SPACE;
  UpdateTalk(m_PrintText);

  // The emoticon shares the talk label's parent, so the label's local position places it.
  host::Transform* textParent = m_LabelTalk ? m_LabelTalk->transform().parent() : nullptr;
  if (UIEmoticon* emoticon = PoolManager::Instance().Pop<UIEmoticon>(textParent ? textParent : &CacheTransform())) {
    host::Vec3 at = m_LabelTalk ? m_LabelTalk->transform().localPosition() : host::Vec3{};
    at.x += measured + kEMOTICON_GAP;
    at.y -= (m_LabelTalk ? m_LabelTalk->TextHeight() : 0) - kEMOTICON_RISE;
    emoticon->CacheTransform().SetLocalPosition(at);
    // Panel depths order the whole screen, so the emoticon's panel goes just above the box's.
    emoticon->UpdateUI(number, Panel() + 1);
    emoticon->Show();
    m_EmoticonList.push_back(emoticon);
  }
  if (m_LabelSizeCheck) {
    m_LabelSizeCheck->SetSize(m_LabelSizeCheck->NaturalWidth(), m_LabelSizeCheck->m_Height);
    m_LabelSizeCheck->SetText(m_LabelSizeCheck->text() + kEMOTICON_SPACE);
  }
}

void UITalkBox::UpdateTalk(const std::string& text) {
  if (!m_LabelTalk) return;
  m_LabelTalk->SetText("[" + m_TalkColor + "]" + text + "[-]");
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
  m_IsFinishDirection = true;
  while (!m_TextQueue.empty()) {
    PrintToken();
    if (m_TextQueue.empty()) m_EndDelay = kTYPING_END_DELAY;
  }
  m_Emoticon.clear();
  m_QueueDequeueCount = 0;
  m_IsFinishDirection = false;
  if (m_LabelSizeCheck) m_LabelSizeCheck->SetText("");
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
  if (m_LabelTalk) m_LabelTalk->SetText("");
}

void UITalkBox::DisposeObject() {
  CancelInvoke();
  ReleaseEmoticons();
  m_EndCallback = nullptr;
  m_TextQueue.clear();
  m_Emoticon.clear();
  m_EndDelay = 0;
  SLayer::DisposeObject();
}

HOST_COMPONENT(UITalkBox)

}  // namespace Farlane
