#pragma once
// Draws every visible widget of the world through SDL_Renderer and routes the pointer to touch
// areas. Widgets are ordered by their panel's depth, then their own depth, then tree order;
// the hit test walks the same order front to back. The canvas maps UI space (design units,
// origin at the centre, y up) onto the screen; the visible UI surface is set by the owner of
// the screen fit.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "host/Math.h"
#include "host/World.h"

namespace ui {

class Widget;
class TouchArea;
class DragTarget;

class Canvas {
 public:
  Canvas(host::World& world, SDL_Renderer* renderer, host::Vec2 designSize);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  static Canvas* Main();

  SDL_Renderer* renderer() const { return m_Renderer; }
  host::Vec2 designSize() const { return m_DesignSize; }
  // Half extent, in UI units, of the surface shown on screen (design size × fit ratio / 2).
  void SetSurfaceHalfSize(host::Vec2 half) { m_Half = half; }
  host::Vec2 surfaceHalfSize() const { return m_Half; }
  host::Vec2 screenSize() const;
  // Device pixels per UI unit, per axis.
  host::Vec2 pixelScale() const;
  host::Vec2 UiToPixel(host::Vec2 ui) const;
  host::Vec2 PixelToUi(host::Vec2 px) const;
  void SetClearColor(host::Color c) { m_Clear = c; }
  // Headless runs draw only the frames someone looks at (`when` says so); others skip drawing.
  void SetDrawCondition(std::function<bool()> when) { m_DrawWhen = std::move(when); }

  // Draws the frame: called from the world's draw stage.
  void Draw();
  // Presses, releases and clicks touch areas from this frame's pointer.
  void HandlePointer(const host::Input& input);
  // The front-most active touch area under a UI point, or nullptr.
  TouchArea* HitTest(host::Vec2 ui);
  // A touch area being destroyed stops being the pressed one.
  void Forget(const TouchArea* area);
  void Forget(const DragTarget* target);
  // Collects visible widgets in drawing order (back to front).
  const std::vector<Widget*>& DrawOrder();

  // Drawing primitives for widgets; corners are UI points in the order
  // bottom-left, bottom-right, top-right, top-left.
  void FillQuad(const host::Vec2 corners[4], host::Color color);
  void FillPolygon(const std::vector<host::Vec2>& points, host::Color color);
  void DrawTexture(SDL_Texture* texture, const host::Vec2 corners[4], host::Color tint);
  // Part of a texture: uv0 is the texture point at the first corner (bottom-left), uv1 at the
  // third (top-right), in 0..1.
  void DrawTextureRegion(SDL_Texture* texture, const host::Vec2 corners[4], host::Vec2 uv0, host::Vec2 uv1, host::Color tint);

  // How far, in UI units, the pointer may move before a press stops counting as a click.
  static constexpr float kDragCancelDistance = 10.f;

 private:
  struct ClipRect {
    float x0, y0, x1, y1;  // UI units
    bool Contains(host::Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  };
  struct Item {
    Widget* widget;
    int panelDepth;
    int depth;
    std::uint32_t order;
    int clip;  // index in m_Clips, -1 for none
  };
  void Collect(host::SceneObject& object, int panelDepth, float panelAlpha, int clip);
  void ApplyClip(int clip);
  bool CopyUpright(SDL_Texture* texture, const host::Vec2 px[4], host::Vec2 uv0, host::Vec2 uv1, SDL_Color tint);

  host::World& m_World;
  SDL_Renderer* m_Renderer;
  host::Vec2 m_DesignSize;
  host::Vec2 m_Half;
  host::Color m_Clear{0, 0, 0, 1};
  std::vector<Item> m_Items;
  std::vector<Widget*> m_Order;
  std::vector<ClipRect> m_Clips;
  std::vector<SDL_Vertex> m_Vertices;
  std::uint32_t m_NextOrder = 0;
  static DragTarget* FindDragTarget(const TouchArea& area);
  TouchArea* m_Pressed = nullptr;
  DragTarget* m_DragTarget = nullptr;
  host::Vec2 m_LastDrag{};
  host::Vec2 m_PressAt{};
  bool m_Dragged = false;
  std::function<bool()> m_DrawWhen;
};

}  // namespace ui
