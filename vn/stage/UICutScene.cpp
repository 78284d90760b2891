#include "vn/stage/UICutScene.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "data/DataManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/Transform.h"
#include "host/World.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Sprite.h"
#include "ui/TouchArea.h"
#include "vn/stage/StagePictures.h"

namespace Farlane {

namespace {

std::optional<int> WholeNumber(std::string_view text) {
  // Only digits pass, so "-5" and "+5" give nullopt; empty text is tested apart because all_of
  // alone would accept it. The unsigned char matters, since isdigit is undefined for most negative
  // values.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A run of digits too large for an int ends here, because from_chars reports it as out of range.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool IsFastAuto() {
  const VNScriptPlayer* player = VNScriptPlayer::Current();
  return player && player->Auto() == kAUTO::FastAuto;
}

void ShowPicture(ui::Texture& widget, const ui::TextureRef& picture, float x, float y) {
  widget.SetTexture(picture);
  widget.SetSize(static_cast<float>(picture.width), static_cast<float>(picture.height));
  widget.transform().SetLocalPosition({x, y, 0});
}

}  // namespace

std::optional<IllustName> IllustName::Parse(std::string_view name) {
  if (name.size() < 5) return std::nullopt;
  // Offsets count from 0: "A0312" gives character 3 and index 12, and anything after the fifth
  // character is kept in the name but not read.
  const std::optional<int> charCode = WholeNumber(name.substr(1, 2));
  const std::optional<int> index = WholeNumber(name.substr(3, 2));
  if (!charCode || !index) return std::nullopt;
  return IllustName{std::string(name), *charCode, *index};
}

void UICutScene::Initialization() {
  UIBaseCutScene::Initialization();
  SetIsTopCheckable(false);
  m_Routine.m_Picture = m_Texture;
  m_Routine.m_Camera = host::World::Main().FindWithTag("MainCamera");
  m_Routine.m_DownBasicHeight = kDOWN_BASIC_HEIGHT;
  const VNScriptPlayer* player = VNScriptPlayer::Current();
  const bool local = player && player->ResourcePath() == kRESOURCE_PATH::Local;
  if (!local && m_LabelRuby) m_LabelRuby->SetText(std::to_string(DataManager::Instance().GetValueData(kFRAME_TEXT_VALUE)));
}

void UICutScene::UpdateUI(const VN_ILLUST_DATA& data) {
  // Without a picture, or of an unknown kind, nothing changes; the direction the player set
  // stays until a tap completes it.
  if (data.IMAGE_NAME.empty()) return;
  if (data.TYPE != kILLUST && data.TYPE != kCUTSCENE) {
    host::log::Warn("illustration {}: unknown kind {}; nothing shown", data.IMAGE_NAME, data.TYPE);
    return;
  }
  // The old effect has to stop before the new picture is set up, or it could go on changing the
  // widget under it.
  m_Routine.Stop(*this);
  m_Data = data;
  if (m_Texture) m_Texture->SetAlpha(1);
  if (data.TYPE == kILLUST)
    ShowIllustration();
  else
    ShowCutScene();

  Show();
  m_Effect = data.EFFECT;
  if (IsFastAuto() || !PictureEffect::HasRoutine(m_Effect, true)) {
    if (m_Effect == static_cast<int>(kEffect::None) && m_Texture) m_Texture->SetAlpha(1);
    FinishDirection();
  } else {
    const auto effect = static_cast<kEffect>(m_Effect);
    // A duration of 0 in the data means the effect's own default.
    const float duration = data.DURATION != 0 ? data.DURATION : DefaultDuration(effect);
    m_Routine.Start(*this, effect, duration, [this] { FinishDirection(); });
  }
  if (data.TYPE == kILLUST) RecordIllustration();
}

// The picture's own panel draws just below the layer's, so it covers the stage under it and its
// frame stays on top of it.
void UICutScene::SetPictureDepth(int layerDepth) {
  if (m_Panel) m_Panel->SetDepth(layerDepth);
  if (m_AlphaPanel) m_AlphaPanel->SetDepth(layerDepth - 1);
}

void UICutScene::ShowIllustration() {
  SetPictureDepth(m_IllustDepth);
  if (m_ObjectIllust) m_ObjectIllust->SetActive(true);
  // An illustration stays over the lines that show it, and a tap reads on to the next line as on
  // any other: a closing touch of its own would make every such line take two taps.
  if (m_ColliderIllust) m_ColliderIllust->SetEnabled(false);
  if (m_AlphaPanel) m_AlphaPanel->m_Clipping = false;
  if (m_Texture)
    ShowPicture(*m_Texture, StagePictures::Load(kBUNDLE::Illust, "Illust/" + m_Data.IMAGE_NAME), m_Data.POS_X, m_Data.POS_Y);
}

void UICutScene::ShowCutScene() {
  SetPictureDepth(m_CutSceneDepth);
  if (m_AlphaPanel) {
    // The mask picture's rectangle, at the picture's offset, is what shows of the cut scene.
    const ui::TextureRef mask = StagePictures::Load(kBUNDLE::CutScene, "CutScene/Clipping");
    m_AlphaPanel->m_Clipping = true;
    m_AlphaPanel->m_ClipSize = {static_cast<float>(mask.width), static_cast<float>(mask.height)};
    m_AlphaPanel->m_ClipOffset = {m_Data.POS_X, m_Data.POS_Y};
  }
  if (m_ObjectIllust) m_ObjectIllust->SetActive(false);
  if (m_ColliderIllust) m_ColliderIllust->SetEnabled(false);
  if (m_Texture)
    ShowPicture(*m_Texture, StagePictures::Load(kBUNDLE::CutScene, "CutScene/" + m_Data.IMAGE_NAME), m_Data.POS_X, m_Data.POS_Y);
}

void UICutScene::RecordIllustration() {
  if (m_ObjectIllust) m_ObjectIllust->SetActive(true);
  const std::optional<int> number = WholeNumber(m_Data.IMAGE_NAME);
  if (number && DataManager::Instance().IsObtainIllust(*number)) return;
  const std::optional<IllustName> illust = IllustName::Parse(m_Data.IMAGE_NAME);
  if (!illust) {
    host::log::Warn("illustration {}: not a collectible name (character and index digits); not recorded", m_Data.IMAGE_NAME);
    return;
  }
  if (m_OnNewIllust) m_OnNewIllust(*illust);
}

void UICutScene::FinishDirection() {
  // Also runs when no effect was started, and from the effect's own completion; stopping comes
  // first so that no effect is still running when Complete is called.
  m_Routine.Stop(*this);
  m_Routine.Complete(m_Effect);
  SetEnableDirection(false);
}

void UICutScene::OnClickShare() {
  const std::optional<int> number = WholeNumber(m_Data.IMAGE_NAME);
  if (number && m_OnShare) m_OnShare(m_Data.IMAGE_NAME, *number);
}

void UICutScene::OnClickTouch() {
  host::World::Main().input().BeginFrame();  // the touch that closes does not advance the story
  m_Routine.Stop(*this);
  if (m_Texture) m_Texture->SetTexture(ui::TextureRef{});
  Hide();
}

void UICutScene::DisposeObject() {
  // With the data gone, a late share click finds no number and does nothing.
  m_Data = {};
  UIBaseCutScene::DisposeObject();
}

HOST_COMPONENT(UICutScene)

}  // namespace Farlane
