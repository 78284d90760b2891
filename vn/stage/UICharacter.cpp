#include "vn/stage/UICharacter.h"

#include <algorithm>

#include "data/Constants.h"
#include "framework/PoolManager.h"
#include "framework/ResourceManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/Transform.h"
#include "vn/stage/UICharTexture.h"

namespace Farlane {

namespace {
constexpr int kPooledInAdvance = 3;

bool IsFastAuto() {
  const VNScriptPlayer* player = VNScriptPlayer::Current();
  return player && player->Auto() == kAUTO::FastAuto;
}
}  // namespace

void UICharacter::Initialization() {
  UIBaseCharacter::Initialization();
  SetIsEscapeEvent(false);
  LoadCharConstants();
  PoolManager::Instance().Create<UICharTexture>(Constants::kPREFAB_UI_EPISODE_CHARACTER_TEXTURE, kPooledInAdvance);
}

void UICharacter::LoadCharConstants() {
  const VNScriptPlayer* player = VNScriptPlayer::Current();
  const bool builtIn = !player || player->ResourcePath() == kRESOURCE_PATH::Resource;
  ResourceManager& resources = ResourceManager::Instance();
  std::optional<std::string> text =
      builtIn ? resources.LoadResourceText(kLAYOUT_ASSET) : resources.LoadBundleText(kBUNDLE::Object, kLAYOUT_ASSET, ".asset");
  if (!text) {
    host::log::Error("character layout {}: not found; characters stand at the centre", kLAYOUT_ASSET);
    return;
  }
  std::string error;
  if (std::optional<CharacterConstants> table = CharacterConstants::FromText(*text, kLAYOUT_ASSET, &error))
    m_CharConstants = std::move(*table);
  else
    host::log::Error("{}", error);
}

void UICharacter::SetTalkBox(const SLayer* talkBox, std::function<void(float)> talkboxOnChar) {
  // Held but not owned: the talk box must outlive this layer or be replaced with null, since
  // TalkBoxDepth reads through the pointer.
  m_TalkBox = talkBox;
  m_TalkboxOnChar = std::move(talkboxOnChar);
}

int UICharacter::TalkBoxDepth() const { return m_TalkBox ? m_TalkBox->Depth() : 0; }

void UICharacter::TalkboxOnChar(float charWidth) const {
  if (m_TalkboxOnChar) m_TalkboxOnChar(charWidth);
}

host::Vec2 UICharacter::GetPosition(int posIndex) const {
  switch (posIndex) {
    case static_cast<int>(kCHARACTER_POS::Center): return m_CharConstants.m_CenterPos;
    case static_cast<int>(kCHARACTER_POS::Left): return m_CharConstants.m_LeftPos;
    case static_cast<int>(kCHARACTER_POS::Right): return m_CharConstants.m_RightPos;
    default: return {};
  }
}

void UICharacter::UpdateUI(const std::vector<VN_CHARACTER_DATA>& data) {
  m_LoadCount = 0;
  m_CharCount = static_cast<int>(data.size());
  Show();
  // Hidden doubles as the mark for leaving: whoever the loop below does not show again is disposed
  // of after it.
  for (UICharTexture* c : m_CharData) c->Hide();

  const host::Vec3 root{0, m_AdverTisePosY, 0};
  for (const VN_CHARACTER_DATA& record : data) {
    auto kept = std::find_if(m_CharData.begin(), m_CharData.end(),
                             [&](UICharTexture* c) { return c->GetCharData().CODE == record.CODE; });
    if (kept != m_CharData.end()) {
      UICharTexture& c = **kept;
      c.CacheTransform().SetParent(&CacheTransform());
      c.CacheTransform().SetLocalPosition(root);
      c.Show();
      c.UpdateUI(record, *this);
      continue;
    }
    UICharTexture* c = PoolManager::Instance().Pop<UICharTexture>(&CacheTransform());
    if (!c) {
      host::log::Error("character {}: no character object (template {})", record.CODE,
                       Constants::kPREFAB_UI_EPISODE_CHARACTER_TEXTURE);
      // A record without an object still counts as settled; otherwise a line of three with one
      // failure would stop at 2 of 3 and its direction would not complete by itself.
      OnCharLoad();
      continue;
    }
    c->Reset();
    c->Show();
    // Listed before its update, so that a FinishDirection set off by its own report already
    // reaches it.
    m_CharData.push_back(c);
    c->UpdateUI(record, *this);
    c->CacheTransform().SetLocalPosition(root);
  }

  // Those not on this line leave the stage.
  std::erase_if(m_CharData, [](UICharTexture* c) {
    if (c->CacheSceneObject().activeSelf()) return false;
    c->DisposeObject();
    return true;
  });
  if (IsFastAuto()) FinishDirection();
}

void UICharacter::OnCharLoad() {
  ++m_LoadCount;
  // Equality holds once per line: on a line of two, a third report changes nothing.
  if (m_LoadCount == m_CharCount) FinishDirection();
}

void UICharacter::Notify(const NotifyValue& value) {
  const std::optional<kNOTIFY> n = value.As<kNOTIFY>();
  if (!n) return;
  switch (*n) {
    case kNOTIFY::CharClear: DisposeAll(); break;
    case kNOTIFY::CharLoad: OnCharLoad(); break;
  }
}

void UICharacter::FinishDirection() {
  // A completion can make a character report once more: walk a copy.
  const std::vector<UICharTexture*> onStage = m_CharData;
  for (UICharTexture* c : onStage) c->FinishDirection();
  SetEnableDirection(false);
}

void UICharacter::DisposeAll() {
  std::vector<UICharTexture*> leaving;
  // The list is emptied first, so nothing that runs during disposal finds a character already on
  // its way to the pool.
  leaving.swap(m_CharData);
  for (UICharTexture* c : leaving) c->DisposeObject();
}

void UICharacter::Hide() {
  DisposeAll();
  UIBaseCharacter::Hide();
}

void UICharacter::DisposeObject() {
  DisposeAll();
  UIBaseCharacter::DisposeObject();
}

HOST_COMPONENT(UICharacter)

}  // namespace Farlane
