#pragma once
// One character on stage: the body picture at a stage position or cropped inside the talk box,
// the face on top of it that cross-fades when the expression changes, and the emotion icon.
// Pooled: characters go back to the pool between lines and episodes.
#include <boost/describe.hpp>
#include <functional>
#include <string>
#include <vector>

#include "framework/SObject.h"
#include "ui/Textures.h"
#include "vn/StageInterfaces.h"

namespace ui {
class Panel;
class Sprite;
class Texture;
}  // namespace ui

namespace Farlane {

class UICharacter;

class UICharTexture : public SObject {
 public:
  void UpdateUI(const VN_CHARACTER_DATA& data, UICharacter& layer);
  // Completes the running face fade at once: its completion runs now.
  void FinishDirection();
  void Reset();
  void DisposeObject() override;

  const VN_CHARACTER_DATA& GetCharData() const { return m_CharData; }
  const std::string& ImageName() const { return m_ImageName; }
  // The expression whose picture the face widget holds; 0 for none.
  int ShownFace() const { return m_ShownFace; }
  bool IsFading() const { return static_cast<bool>(m_FadeInCallback) || static_cast<bool>(m_FadeOutCallback); }

  ui::Texture* m_CharTexture = nullptr;
  ui::Texture* m_CharFace = nullptr;
  ui::Texture* m_TempFace = nullptr;
  host::SceneObject* m_ObjectEmotion = nullptr;
  std::vector<ui::Sprite*> m_SpriteEmotion;
  ui::Panel* m_Panel = nullptr;
  float m_FadeTime = 0.3f;

  BOOST_DESCRIBE_CLASS(UICharTexture, (), (), (),
                       (m_CharTexture, m_CharFace, m_TempFace, m_ObjectEmotion, m_SpriteEmotion, m_Panel, m_FadeTime))

 private:
  void PositionSetting(UICharacter& layer);
  void FaceSetting(UICharacter& layer);
  void EmotionSetting(int emotion);
  void SetFace(ui::Texture& widget, const ui::TextureRef& picture, host::Vec2 offset, float alpha);
  void StartFadeIn(UICharacter& layer, std::function<void()> completion);
  void StartFadeOut(UICharacter& layer, std::function<void()> completion);
  host::Routine FadeIn(UICharacter& layer);
  host::Routine FadeOut(UICharacter& layer);

  VN_CHARACTER_DATA m_CharData{};
  std::string m_ImageName;
  int m_ShownFace = 0;
  ui::TextureRef m_FacePicture;
  host::RoutineId m_FadeIn = 0;
  host::RoutineId m_FadeOut = 0;
  std::function<void()> m_FadeInCallback;
  std::function<void()> m_FadeOutCallback;
};

}  // namespace Farlane
