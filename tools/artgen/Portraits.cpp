#include "tools/artgen/Portraits.h"

#include "tools/artgen/StoryPalette.h"

namespace artgen {

using namespace story;

void Bust(Image& image, const Look& look, float cx, float cy, float r) {
  if (look.style == Hair::Long)
    image.Fill(shape::RoundRect(cx - r * 0.95f, cy - r * 0.4f, r * 1.9f, r * 2.6f, r * 0.8f), look.hair);
  image.Fill(shape::RoundRect(cx - r * 1.3f, cy + r * 1.05f, r * 2.6f, r * 3.f, r * 0.7f),
             Gradient(look.outfit.Mix(kWhite, 0.2f), look.outfit, cy + r, cy + r * 4.f));
  if (look.style == Hair::Ponytail)
    image.Fill(shape::Capsule(cx + r * 0.95f, cy - r * 0.3f, cx + r * 1.25f, cy + r * 1.3f, r * 0.26f), look.hair);
  image.Fill(shape::Circle(cx, cy, r), kSkin);
  if (look.style == Hair::Spiky) {
    image.Fill(shape::Polygon({{cx - r, cy - r * 0.2f},
                               {cx - r * 0.7f, cy - r * 1.2f},
                               {cx - r * 0.3f, cy - r * 0.7f},
                               {cx, cy - r * 1.4f},
                               {cx + r * 0.3f, cy - r * 0.7f},
                               {cx + r * 0.7f, cy - r * 1.2f},
                               {cx + r, cy - r * 0.2f}}),
               look.hair);
  } else {
    const float top = cy - r * 0.4f;
    image.Fill(shape::Intersect(shape::Circle(cx, cy - r * 0.1f, r * 1.08f), [top](float, float y) { return y - top; }),
               look.hair);
  }
  for (float side : {-1.f, 1.f}) {
    const float ex = cx + side * r * 0.36f;
    const float ey = cy + r * 0.1f;
    image.Fill(shape::Intersect(shape::Ring(ex, ey, r * 0.14f, r * 0.05f), [ey](float, float y) { return y - ey; }), kInk);
    image.Fill(shape::Circle(cx + side * r * 0.58f, cy + r * 0.35f, r * 0.13f), kRose.WithAlpha(0.45f));
  }
  image.Fill(
      shape::Intersect(shape::Circle(cx, cy + r * 0.38f, r * 0.22f), [cy, r](float, float y) { return cy + r * 0.38f - y; }),
      kRoseDark);
}

}  // namespace artgen
