#include "ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "host/Log.h"
#include "ui/DragTarget.h"
#include "ui/GlyphAtlas.h"
#include "ui/Panel.h"
#include "ui/Textures.h"
#include "ui/TouchArea.h"
#include "ui/Tween.h"
#include "ui/Widget.h"

namespace ui {

namespace {
Canvas* g_Main = nullptr;

// Clamps before scaling, so an overbright 1.2 becomes 255 instead of wrapping round; 0.5 gives
// 127.5 and rounds to 128.
SDL_Color ToSdl(host::Color c) {
  auto u8 = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {u8(c.r), u8(c.g), u8(c.b), u8(c.a)};
}
}  // namespace

Canvas::Canvas(host::World& world, SDL_Renderer* renderer, host::Vec2 designSize)
    : m_World(world), m_Renderer(renderer), m_DesignSize(designSize), m_Half(designSize * 0.5f) {
  // The canvas built last is the one Main returns.
  g_Main = this;
  m_World.SetStageHook(host::World::Stage::Input, [this](float) { HandlePointer(m_World.input()); });
  m_World.SetStageHook(host::World::Stage::Tweens, [](float dt) { Tween::StepAll(dt); });
  m_World.SetStageHook(host::World::Stage::Draw, [this](float) {
    // With no condition set, each draw stage paints.
    if (!m_DrawWhen || m_DrawWhen()) Draw();
  });
  m_Items.reserve(512);
  m_Order.reserve(512);
  m_Vertices.reserve(256);
}

Canvas::~Canvas() {
  // Their textures belong to the renderer, which outlives the canvas.
  GlyphAtlas::ReleaseAll();
  Textures::ReleaseAll();
  // The input and draw hooks capture this canvas, so they must be gone before it is.
  m_World.SetStageHook(host::World::Stage::Input, {});
  m_World.SetStageHook(host::World::Stage::Tweens, {});
  m_World.SetStageHook(host::World::Stage::Draw, {});
  // A newer canvas may have taken the slot already, and then it keeps it.
  if (g_Main == this) g_Main = nullptr;
}

Canvas* Canvas::Main() { return g_Main; }

host::Vec2 Canvas::screenSize() const {
  int w = 0, h = 0;
  if (m_Renderer) SDL_GetRendererOutputSize(m_Renderer, &w, &h);
  return {float(w), float(h)};
}

// A surface of 1280 units (half 640) on a 1920 pixel wide screen gives 1.5 pixels per unit.
host::Vec2 Canvas::pixelScale() const {
  const host::Vec2 s = screenSize();
  return {s.x / (2 * m_Half.x), s.y / (2 * m_Half.y)};
}

// Moves the origin from the centre to the top-left corner and turns y over. With half size (640,
// 360) and scale 1.5, (0, 0) maps to (960, 540) and (-640, 360) to (0, 0).
host::Vec2 Canvas::UiToPixel(host::Vec2 ui) const {
  const host::Vec2 k = pixelScale();
  return {(ui.x + m_Half.x) * k.x, (m_Half.y - ui.y) * k.y};
}

// Exact inverse of UiToPixel; change the two together.
host::Vec2 Canvas::PixelToUi(host::Vec2 px) const {
  const host::Vec2 k = pixelScale();
  return {px.x / k.x - m_Half.x, m_Half.y - px.y / k.y};
}

// Depth, alpha and clip are passed by value, so a panel affects its own object and what lies below
// it, not its siblings. An inactive object cuts off its whole subtree.
void Canvas::Collect(host::SceneObject& object, int panelDepth, float panelAlpha, int clip) {
  if (object.destroyed() || !object.activeInHierarchy()) return;
  if (auto* panel = object.GetComponent<Panel>(); panel && panel->enabled()) {
    // A nested panel's depth replaces the outer one, while alpha multiplies: 0.5 inside 0.5 gives
    // 0.25.
    panelDepth = panel->depth();
    panelAlpha *= panel->alpha();
    if (panel->m_Clipping) {
      // Axis-aligned in UI space, intersected with the clip of the panels above.
      const host::Affine2 m = object.transform().WorldMatrix();
      const host::Vec2 c = m.Apply(panel->m_ClipOffset);
      const float hw = panel->m_ClipSize.x * 0.5f * m.ScaleX(), hh = panel->m_ClipSize.y * 0.5f * m.ScaleY();
      ClipRect r{c.x - hw, c.y - hh, c.x + hw, c.y + hh};
      if (clip >= 0) {
        const ClipRect& o = m_Clips[clip];
        // Rectangles that do not overlap give an inverted result, such as x0 = 150 and x1 = 100.
        // Contains then rejects every point, and ApplyClip cuts the width to 0.
        r = {std::max(r.x0, o.x0), std::max(r.y0, o.y0), std::min(r.x1, o.x1), std::min(r.y1, o.y1)};
      }
      m_Clips.push_back(r);
      clip = static_cast<int>(m_Clips.size()) - 1;
    }
  }
  // The alpha only decides here whether widgets are listed at all; it is not stored in the item.
  if (panelAlpha > 0.f) {
    for (auto& c : object.components()) {
      auto* w = dynamic_cast<Widget*>(c.get());
      if (w && w->isActiveAndEnabled()) m_Items.push_back({w, panelDepth, w->depth(), m_NextOrder++, clip});
    }
  }
  for (auto& child : object.children()) Collect(*child, panelDepth, panelAlpha, clip);
}

void Canvas::ApplyClip(int clip) {
  if (clip < 0) {
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    return;
  }
  const ClipRect& r = m_Clips[clip];
  // UI y points up and pixel y down, so the top edge y1 gives the pixel rectangle's upper corner.
  const host::Vec2 a = UiToPixel({r.x0, r.y1}), b = UiToPixel({r.x1, r.y0});
  const SDL_Rect px{int(std::floor(a.x)), int(std::floor(a.y)), std::max(0, int(std::ceil(b.x - a.x))),
                    std::max(0, int(std::ceil(b.y - a.y)))};
  SDL_RenderSetClipRect(m_Renderer, &px);
}

// Rebuilds the list on each call, so it reflects the tree as it is now. The returned reference is
// overwritten by the next call, HitTest and Draw included.
const std::vector<Widget*>& Canvas::DrawOrder() {
  m_Items.clear();
  m_Clips.clear();
  m_NextOrder = 0;
  for (auto& root : m_World.roots()) Collect(*root, 0, 1.f, -1);
  // The order number is unique within a walk, so no two items tie and the unstable std::sort still
  // gives the same result each frame. Panel depth wins first: a widget of depth 100 in panel 1
  // lies under one of depth 0 in panel 2.
  std::sort(m_Items.begin(), m_Items.end(), [](const Item& a, const Item& b) {
    if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order < b.order;
  });
  m_Order.clear();
  for (auto& i : m_Items) m_Order.push_back(i.widget);
  return m_Order;
}

void Canvas::Draw() {
  if (!m_Renderer) return;
  const SDL_Color c = ToSdl(m_Clear);
  SDL_SetRenderDrawColor(m_Renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(m_Renderer);
  // The returned list is ignored because the loop also needs the clip index kept in m_Items. A
  // widget's Draw must not call DrawOrder or HitTest, which would rebuild m_Items under this loop.
  DrawOrder();
  int clip = -1;
  for (const Item& item : m_Items) {
    // The renderer's clip is changed only when neighbouring items differ.
    if (item.clip != clip) ApplyClip(clip = item.clip);
    item.widget->Draw(*this);
  }
  // Leaves the renderer unclipped for whatever draws next.
  if (clip != -1) ApplyClip(-1);
}

// Widgets that are not touch areas are passed over, so a picture lying on top does not block the
// area beneath it.
TouchArea* Canvas::HitTest(host::Vec2 ui) {
  DrawOrder();
  for (auto it = m_Items.rbegin(); it != m_Items.rend(); ++it) {
    auto* area = dynamic_cast<TouchArea*>(it->widget);
    if (!area || !area->Contains(ui)) continue;
    if (it->clip >= 0 && !m_Clips[it->clip].Contains(ui)) continue;  // clipped away: not touchable
    return area;
  }
  return nullptr;
}

// A drag under way ends silently here, without OnDragEnd.
void Canvas::Forget(const TouchArea* area) {
  if (m_Pressed != area) return;
  m_Pressed = nullptr;
  m_DragTarget = nullptr;
}

// The press itself stays, so onRelease still comes, but m_Dragged remains set and no click
// follows.
void Canvas::Forget(const DragTarget* target) {
  if (m_DragTarget == target) m_DragTarget = nullptr;
}

// A subclass that overrides OnDestroy must call this one too, or the canvas keeps a pointer to the
// destroyed target.
void DragTarget::OnDestroy() {
  if (Canvas* canvas = Canvas::Main()) canvas->Forget(this);
}

// The nearest enabled target wins; a disabled one is skipped, so an outer one can take the drag.
DragTarget* Canvas::FindDragTarget(const TouchArea& area) {
  for (const host::SceneObject* o = &area.sceneObject(); o; o = o->parent())
    if (auto* t = o->GetComponent<DragTarget>(); t && t->isActiveAndEnabled()) return t;
  return nullptr;
}

void Canvas::HandlePointer(const host::Input& input) {
  // Mere hovering ends here, before any hit test.
  if (!input.pointerDown && !input.pointerUp && !m_Pressed) return;
  const host::Vec2 at = PixelToUi(input.pointerPosition);
  if (input.pointerDown) {
    m_Pressed = HitTest(at);
    m_PressAt = at;
    m_Dragged = false;
    if (m_Pressed && m_Pressed->onPress) m_Pressed->onPress();
  }
  if (m_Pressed && !m_Dragged) {
    const host::Vec2 d = at - m_PressAt;
    // A move of (6, 8) is exactly 10 and still a click; (8, 8) is about 11.3 and becomes a drag.
    // The flag is set even without a drag target, so a long move cancels the click anyway.
    if (std::hypot(d.x, d.y) > kDragCancelDistance) {
      m_Dragged = true;
      m_DragTarget = FindDragTarget(*m_Pressed);
      if (m_DragTarget) m_DragTarget->OnDragStart();
      // Starting from the press point makes the first OnDrag include the distance spent reaching
      // the threshold.
      m_LastDrag = m_PressAt;
    }
  }
  if (m_Dragged && m_DragTarget) {
    const host::Vec2 d = at - m_LastDrag;
    if (d.x != 0 || d.y != 0) m_DragTarget->OnDrag(d);
    m_LastDrag = at;
  }
  // Not an else to the press above: a down and an up in the same frame both run here and can click
  // at once.
  if (input.pointerUp && m_Pressed) {
    TouchArea* area = m_Pressed;
    // Cleared before the callbacks, so a handler that leads to Forget finds no press to drop.
    m_Pressed = nullptr;
    if (m_DragTarget) m_DragTarget->OnDragEnd();
    m_DragTarget = nullptr;
    if (area->onRelease) area->onRelease();
    host::log::Debug("pointer released at ui ({:.1f}, {:.1f}) on '{}'", at.x, at.y, area->sceneObject().name());
    // Checked after onRelease, which may have destroyed or disabled the area.
    if (!m_Dragged && !area->destroyed() && area->isActiveAndEnabled() && area->Contains(at)) area->Click();
  } else if (input.pointerUp) {
    host::log::Debug("pointer released at ui ({:.1f}, {:.1f})", at.x, at.y);
  }
}

void Canvas::FillQuad(const host::Vec2 corners[4], host::Color color) {
  if (!m_Renderer || color.a <= 0) return;
  const SDL_Color c = ToSdl(color);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const host::Vec2 p = UiToPixel(corners[i]);
    v[i] = {{p.x, p.y}, c, {0, 0}};
  }
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(m_Renderer, nullptr, v, 4, kIndices, 6);
}

void Canvas::FillPolygon(const std::vector<host::Vec2>& points, host::Color color) {
  if (!m_Renderer || color.a <= 0 || points.size() < 3) return;
  const SDL_Color c = ToSdl(color);
  // A fan around the centroid: the polygons we draw are convex.
  host::Vec2 centre{};
  for (auto& p : points) centre = centre + p;
  centre = centre * (1.f / float(points.size()));
  m_Vertices.clear();
  const host::Vec2 pc = UiToPixel(centre);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The modulo joins the last point to the first: a square gives four triangles, twelve
    // vertices.
    const host::Vec2 a = UiToPixel(points[i]), b = UiToPixel(points[(i + 1) % points.size()]);
    m_Vertices.push_back({{pc.x, pc.y}, c, {0, 0}});
    m_Vertices.push_back({{a.x, a.y}, c, {0, 0}});
    m_Vertices.push_back({{b.x, b.y}, c, {0, 0}});
  }
  SDL_RenderGeometry(m_Renderer, nullptr, m_Vertices.data(), int(m_Vertices.size()), nullptr, 0);
}

void Canvas::DrawTexture(SDL_Texture* texture, const host::Vec2 corners[4], host::Color tint) {
  // Texture v runs downwards, so the bottom-left corner takes v = 1 and the top-right v = 0.
  DrawTextureRegion(texture, corners, {0, 1}, {1, 0}, tint);
}

// A picture whose corners land on an upright rectangle of the screen (no rotation, any scale or
// mirroring) is copied as a rectangle: the renderers copy rectangles far faster than they fill
// two textured triangles. False when the corners are turned or the region is empty.
bool Canvas::CopyUpright(SDL_Texture* texture, const host::Vec2 px[4], host::Vec2 uv0, host::Vec2 uv1, SDL_Color tint) {
  constexpr float kSlack = 1e-3f;
  auto same = [](float a, float b) { return std::abs(a - b) <= kSlack; };
  // Corners in order bottom-left, bottom-right, top-right, top-left: the first edge runs along x.
  if (!same(px[0].y, px[1].y) || !same(px[1].x, px[2].x) || !same(px[2].y, px[3].y) || !same(px[3].x, px[0].x)) return false;
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return false;
  const float su0 = std::min(uv0.x, uv1.x) * float(w), su1 = std::max(uv0.x, uv1.x) * float(w);
  const float sv0 = std::min(uv0.y, uv1.y) * float(h), sv1 = std::max(uv0.y, uv1.y) * float(h);
  const SDL_Rect src{int(std::lround(su0)), int(std::lround(sv0)), int(std::lround(su1 - su0)), int(std::lround(sv1 - sv0))};
  const SDL_FRect dst{std::min(px[0].x, px[1].x), std::min(px[1].y, px[2].y), std::abs(px[1].x - px[0].x),
                      std::abs(px[2].y - px[1].y)};
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
  int flip = SDL_FLIP_NONE;
  if ((px[1].x - px[0].x) * (uv1.x - uv0.x) < 0) flip |= SDL_FLIP_HORIZONTAL;
  if ((px[2].y - px[1].y) * (uv1.y - uv0.y) < 0) flip |= SDL_FLIP_VERTICAL;
  // The tint is the texture's modulation for this copy only; triangles carry theirs in vertices.
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  const int result = flip == SDL_FLIP_NONE
                         ? SDL_RenderCopyF(m_Renderer, texture, &src, &dst)
                         : SDL_RenderCopyExF(m_Renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return result == 0;
}

void Canvas::DrawTextureRegion(SDL_Texture* texture, const host::Vec2 corners[4], host::Vec2 uv0, host::Vec2 uv1,
                               host::Color tint) {
  if (!m_Renderer || !texture || tint.a <= 0) return;
  const SDL_Color c = ToSdl(tint);
  const host::Vec2 px[4] = {UiToPixel(corners[0]), UiToPixel(corners[1]), UiToPixel(corners[2]), UiToPixel(corners[3])};
  if (CopyUpright(texture, px, uv0, uv1, c)) return;
  const SDL_FPoint uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{px[i].x, px[i].y}, c, uv[i]};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(m_Renderer, texture, v, 4, kIndices, 6);
}

}  // namespace ui
