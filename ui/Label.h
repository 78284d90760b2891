#pragma once
// A line of text drawn with the UI font. The text is rendered to a texture only when the text,
// size changes (the colour tints it when drawn), so an idle frame draws a cached texture.
#include <string>

#include "ui/Widget.h"

struct SDL_Texture;

namespace ui {

class Label : public Widget {
 public:
  ~Label() override;
  const std::string& text() const { return m_Text; }
  void SetText(std::string text);
  void Draw(Canvas& canvas) override;
  // Size of the rendered text in design units (0 when there is no font).
  host::Vec2 TextSize();

  std::string m_Text;
  int m_FontSize = 32;
  // -1 left, 0 centre, 1 right.
  int m_Alignment = 0;

  BOOST_DESCRIBE_CLASS(Label, (Widget), (m_Text, m_FontSize, m_Alignment), (), ())

 private:
  void Rebuild(SDL_Renderer* renderer);
  SDL_Texture* m_Texture = nullptr;
  std::string m_BuiltText;
  int m_BuiltSize = 0;
  int m_TexW = 0, m_TexH = 0;
};

}  // namespace ui
