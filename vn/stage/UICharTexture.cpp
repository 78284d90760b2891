/*
 * Shows one character: body, emotion, position and face. UpdateUI runs the steps in that order,
 * each handing on to the next, and the layer hears of the end through OnCharLoad, either at once
 * or when a face fade has run out. The face uses two widgets, so that the old one can stay visible
 * under the change. Each fade also has a stored completion that settles the final state;
 * FinishDirection runs it.
 */
#include "vn/stage/UICharTexture.h"

#include <fmt/format.h>

#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "host/Transform.h"
#include "host/World.h"
#include "ui/Panel.h"
#include "ui/Sprite.h"
#include "vn/stage/CharacterConstants.h"
#include "vn/stage/StagePictures.h"
#include "vn/stage/UICharacter.h"

namespace Farlane {

namespace {
constexpr int kStageDepth = 2;
constexpr std::string_view kEmotionAtlas = "Atlas/Emotion";

void ShowPicture(ui::Texture& widget, const ui::TextureRef& picture) {
  widget.SetTexture(picture);
  widget.SetSize(static_cast<float>(picture.width), static_cast<float>(picture.height));
}
}  // namespace

void UICharTexture::UpdateUI(const VN_CHARACTER_DATA& data, UICharacter& layer) {
  m_CharData = data;
  m_ImageName = std::to_string(data.CODE);
  const ui::TextureRef body = StagePictures::Load(kBUNDLE::Character, "Character/" + m_ImageName);
  // Even without a widget or a picture the layer gets its OnCharLoad call.
  if (!m_CharTexture) return layer.OnCharLoad();
  if (!body.texture) {
    m_CharTexture->sceneObject().SetActive(false);
    layer.OnCharLoad();
    return;
  }
  m_CharTexture->sceneObject().SetActive(true);
  // Must precede PositionSetting, which computes the crop from the widget size set here.
  ShowPicture(*m_CharTexture, body);
  if (data.EMOTION != 0)
    EmotionSetting(data.EMOTION);
  else if (m_ObjectEmotion)
    m_ObjectEmotion->SetActive(false);
  PositionSetting(layer);
}

void UICharTexture::EmotionSetting(int emotion) {
  if (m_ObjectEmotion) m_ObjectEmotion->SetActive(true);
  for (std::size_t i = 0; i < m_SpriteEmotion.size(); ++i) {
    ui::Sprite* sprite = m_SpriteEmotion[i];
    if (!sprite) continue;
    if (sprite->m_Atlas.empty()) sprite->SetAtlas(std::string(kEmotionAtlas));
    // Emotion 3 gives the second sprite "Emotion3_2"; an empty slot still uses up its number.
    sprite->SetSpriteName(fmt::format("Emotion{}_{}", emotion, i + 1));
  }
}

// Relies on UpdateUI having checked that the body widget exists.
void UICharTexture::PositionSetting(UICharacter& layer) {
  host::Transform& body = m_CharTexture->transform();
  if (m_CharData.POSITION == static_cast<int>(kCHARACTER_POS::TalkBox)) {
    const int family = CharacterCode::TalkBoxFamily(m_CharData.CODE);
    if (m_Panel) m_Panel->SetDepth(layer.TalkBoxDepth() + 1);
    const host::Vec2 scale = layer.GetTalkCharScale();
    const host::Vec2 pos = layer.GetTalkCharPosition(family).m_Pos;
    body.SetLocalPosition({pos.x, pos.y, 0});
    body.SetLocalScale({scale.x, scale.y, 0});
    // The portrait keeps the top part of the body (the head), cropped by the fill amount.
    const float filled = layer.GetTalkCharFilled(family);
    if (m_Panel) {
      // The clip window is centred on its offset, so it moves up by half of the part cut off. With
      // h = 800 and filled = 0.5 it is 400 high and 200 above the body's centre, which leaves the
      // top half.
      const float w = m_CharTexture->m_Width * scale.x;
      const float h = m_CharTexture->m_Height * scale.y;
      m_Panel->m_Clipping = true;
      m_Panel->m_ClipSize = {w, h * filled};
      m_Panel->m_ClipOffset = {pos.x, pos.y + h * (1 - filled) / 2};
    }
    layer.TalkboxOnChar(m_CharTexture->m_Width * scale.x);
  } else {
    if (m_Panel) {
      m_Panel->SetDepth(kStageDepth);
      // The same object may have been a talk-box portrait before, so both the clipping and the
      // scale are put back.
      m_Panel->m_Clipping = false;
    }
    const host::Vec2 pos = layer.GetPosition(m_CharData.POSITION);
    body.SetLocalPosition({pos.x, pos.y, 0});
    body.SetLocalScale({1, 1, 1});
  }
  FaceSetting(layer);
}

void UICharTexture::SetFace(ui::Texture& widget, const ui::TextureRef& picture, host::Vec2 offset, float alpha) {
  ShowPicture(widget, picture);
  widget.transform().SetLocalPosition({offset.x, offset.y, 0});
  widget.SetAlpha(alpha);
}

// Compares the wanted face with the one shown, where 0 means none. The outcome is no change, a
// fade out, a first fade in, or a change from one face to another.
void UICharTexture::FaceSetting(UICharacter& layer) {
  const int face = m_CharData.FACE;
  const bool faceShown = m_ShownFace != 0;
  if (!m_CharFace || !m_TempFace) return layer.OnCharLoad();
  if (face == 0) {
    if (!faceShown) return layer.OnCharLoad();
    // The face number and the textures are cleared in the completion, not by the fade itself, so
    // the face counts as shown until FinishDirection runs.
    StartFadeOut(layer, [this] {
      m_CharFace->SetAlpha(0);
      m_CharFace->SetTexture(ui::TextureRef{});
      m_TempFace->SetTexture(ui::TextureRef{});
      m_FacePicture = {};
      m_ShownFace = 0;
    });
    return;
  }
  if (faceShown && m_ShownFace == face) return layer.OnCharLoad();

  const host::Vec2 offset = layer.GetFacePosition(CharacterCode::FaceFamily(m_CharData.CODE));
  m_FacePicture = StagePictures::Load(kBUNDLE::CharacterFace, CharacterCode::FacePath(m_CharData.CODE, face));
  // Recorded as the fade begins, so a repeated request for this face starts no second fade.
  m_ShownFace = face;
  if (!faceShown) {
    SetFace(*m_CharFace, m_FacePicture, offset, 0);
    // The temporary widget gets the same face, invisible, so that at the next change it can cover
    // for it just by being made opaque.
    SetFace(*m_TempFace, m_FacePicture, offset, 0);
    StartFadeIn(layer, [this] { m_CharFace->SetAlpha(1); });
    return;
  }
  // The temporary widget holds the previous face and covers the change while the new one fades in.
  m_TempFace->SetAlpha(1);
  SetFace(*m_CharFace, m_FacePicture, offset, 0);
  // The completion hides the temporary widget again and gives it the new face, ready for the next
  // change. The offset is captured by value because this runs after FaceSetting has returned.
  StartFadeIn(layer, [this, offset] {
    m_CharFace->SetAlpha(1);
    SetFace(*m_TempFace, m_FacePicture, offset, 0);
  });
}

void UICharTexture::StartFadeIn(UICharacter& layer, std::function<void()> completion) {
  // Stored before the routine starts: with a zero fade time the routine calls OnCharLoad before
  // StartRoutine returns.
  m_FadeInCallback = std::move(completion);
  m_FadeIn = StartRoutine(FadeIn(layer));
}

void UICharTexture::StartFadeOut(UICharacter& layer, std::function<void()> completion) {
  m_FadeOutCallback = std::move(completion);
  m_FadeOut = StartRoutine(FadeOut(layer));
}

host::Routine UICharTexture::FadeIn(UICharacter& layer) {
  float t = 0;
  m_CharFace->SetAlpha(0);
  // With a fade time of 0.5 and 0.2 seconds elapsed, alpha is 0.4. A zero time skips the loop, and
  // with it the division, leaving alpha 0 until the completion sets it to 1.
  while (t < m_FadeTime) {
    co_await host::NextFrame{};
    t += host::World::Main().time().deltaTime;
    m_CharFace->SetAlpha(std::min(1.f, t / m_FadeTime));
  }
  layer.OnCharLoad();
}

host::Routine UICharTexture::FadeOut(UICharacter& layer) {
  // Counts down, so that t / m_FadeTime is the alpha itself; the last frame may overshoot below
  // zero and is clamped.
  float t = m_FadeTime;
  m_CharFace->SetAlpha(1);
  while (t > 0) {
    co_await host::NextFrame{};
    t -= host::World::Main().time().deltaTime;
    m_CharFace->SetAlpha(std::max(0.f, t / m_FadeTime));
  }
  layer.OnCharLoad();
}

void UICharTexture::FinishDirection() {
  // Taken out first: a completion may lead to another FinishDirection.
  if (std::function<void()> done = std::exchange(m_FadeInCallback, nullptr)) {
    // Stopped before the completion, so the fade cannot change the alpha afterwards. A fade
    // stopped midway does not reach its own OnCharLoad call.
    StopRoutine(std::exchange(m_FadeIn, 0));
    done();
  }
  if (std::function<void()> done = std::exchange(m_FadeOutCallback, nullptr)) {
    StopRoutine(std::exchange(m_FadeOut, 0));
    done();
  }
}

void UICharTexture::Reset() {
  CacheTransform().SetLocalPosition({0, 0, 0});
  for (ui::Texture* face : {m_CharFace, m_TempFace})
    if (face) face->SetTexture(ui::TextureRef{});
  m_FacePicture = {};
  // With no face recorded, the next character starts with a first fade in instead of a change from
  // the old face.
  m_ShownFace = 0;
}

void UICharTexture::DisposeObject() {
  // Must come before Reset, since a completion may put a face texture back. The object goes to the
  // pool last, once it is cleared for its next use.
  FinishDirection();
  Reset();
  PoolManager::Instance().Push<UICharTexture>(this);
}

HOST_COMPONENT(UICharTexture)

}  // namespace Farlane
