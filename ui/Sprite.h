#pragma once
// A sprite from an atlas: drawn whole (simple), as a 9-slice that keeps its corners when
// stretched (sliced), or partly, for bars (filled: horizontal or vertical, by amount).
#include <boost/describe.hpp>
#include <string>

#include "ui/Textures.h"
#include "ui/Widget.h"

namespace ui {

class Sprite : public Widget {
 public:
  enum class kTYPE { Simple = 0, Sliced = 1, Filled = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kTYPE, Simple, Sliced, Filled)
  enum class kFILL { Horizontal = 0, Vertical = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(kFILL, Horizontal, Vertical)

  void SetAtlas(std::string atlasPath);
  void SetSpriteName(std::string name) { m_SpriteName = std::move(name); }
  const std::string& spriteName() const { return m_SpriteName; }
  // Sets the widget to the sprite's size in pixels (as design units).
  void MakePixelPerfect();
  // The sprite's size in pixels; (0, 0) when it is missing.
  host::Vec2 SpriteSize();
  void Draw(Canvas& canvas) override;

  std::string m_Atlas;  // resource path of the atlas, e.g. "Atlas/Common"
  std::string m_SpriteName;
  kTYPE m_Type = kTYPE::Simple;
  kFILL m_FillDirection = kFILL::Horizontal;
  float m_FillAmount = 1;
  bool m_Invert = false;  // fill from the other end

  BOOST_DESCRIBE_CLASS(Sprite, (Widget), (m_Atlas, m_SpriteName, m_Type, m_FillDirection, m_FillAmount, m_Invert), (), ())

 private:
  const AtlasSprite* Resolve(const Atlas*& atlas);
  void DrawPart(Canvas& canvas, const host::Affine2& m, const TextureRef& tex, float x0, float y0, float x1, float y1, float u0,
                float v0, float u1, float v1, host::Color tint);
};

// A whole picture by resource path (backgrounds, illustrations).
class Texture : public Widget {
 public:
  void Draw(Canvas& canvas) override;
  void SetTexture(std::string path) { m_Path = std::move(path); }
  void SetTexture(TextureRef ref) { m_Ref = ref; }

  std::string m_Path;

  BOOST_DESCRIBE_CLASS(Texture, (Widget), (m_Path), (), ())

 private:
  TextureRef m_Ref;
  std::string m_LoadedPath;
};

}  // namespace ui
