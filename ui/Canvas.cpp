#include "ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "host/Log.h"
#include "ui/GlyphAtlas.h"
#include "ui/Panel.h"
#include "ui/TouchArea.h"
#include "ui/Widget.h"

namespace ui {

namespace {
Canvas* g_Main = nullptr;

SDL_Color ToSdl(host::Color c) {
  auto u8 = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {u8(c.r), u8(c.g), u8(c.b), u8(c.a)};
}
}  // namespace

Canvas::Canvas(host::World& world, SDL_Renderer* renderer, host::Vec2 designSize)
    : m_World(world), m_Renderer(renderer), m_DesignSize(designSize), m_Half(designSize * 0.5f) {
  g_Main = this;
  m_World.SetStageHook(host::World::Stage::Input, [this](float) { HandlePointer(m_World.input()); });
  m_World.SetStageHook(host::World::Stage::Draw, [this](float) {
    if (!m_DrawWhen || m_DrawWhen()) Draw();
  });
  m_Items.reserve(512);
  m_Order.reserve(512);
  m_Vertices.reserve(256);
}

Canvas::~Canvas() {
  GlyphAtlas::ReleaseAll();  // its texture belongs to the renderer, which outlives the canvas
  m_World.SetStageHook(host::World::Stage::Input, {});
  m_World.SetStageHook(host::World::Stage::Draw, {});
  if (g_Main == this) g_Main = nullptr;
}

Canvas* Canvas::Main() { return g_Main; }

host::Vec2 Canvas::screenSize() const {
  int w = 0, h = 0;
  if (m_Renderer) SDL_GetRendererOutputSize(m_Renderer, &w, &h);
  return {float(w), float(h)};
}

host::Vec2 Canvas::pixelScale() const {
  const host::Vec2 s = screenSize();
  return {s.x / (2 * m_Half.x), s.y / (2 * m_Half.y)};
}

host::Vec2 Canvas::UiToPixel(host::Vec2 ui) const {
  const host::Vec2 k = pixelScale();
  return {(ui.x + m_Half.x) * k.x, (m_Half.y - ui.y) * k.y};
}

host::Vec2 Canvas::PixelToUi(host::Vec2 px) const {
  const host::Vec2 k = pixelScale();
  return {px.x / k.x - m_Half.x, m_Half.y - px.y / k.y};
}

void Canvas::Collect(host::SceneObject& object, int panelDepth, float panelAlpha) {
  if (object.destroyed() || !object.activeInHierarchy()) return;
  if (auto* panel = object.GetComponent<Panel>(); panel && panel->enabled()) {
    panelDepth = panel->depth();
    panelAlpha *= panel->alpha();
  }
  if (panelAlpha > 0.f) {
    for (auto& c : object.components()) {
      auto* w = dynamic_cast<Widget*>(c.get());
      if (w && w->isActiveAndEnabled()) m_Items.push_back({w, panelDepth, w->depth(), m_NextOrder++});
    }
  }
  for (auto& child : object.children()) Collect(*child, panelDepth, panelAlpha);
}

const std::vector<Widget*>& Canvas::DrawOrder() {
  m_Items.clear();
  m_NextOrder = 0;
  for (auto& root : m_World.roots()) Collect(*root, 0, 1.f);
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
  for (Widget* w : DrawOrder()) w->Draw(*this);
}

TouchArea* Canvas::HitTest(host::Vec2 ui) {
  const auto& order = DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (auto* area = dynamic_cast<TouchArea*>(*it); area && area->Contains(ui)) return area;
  return nullptr;
}

void Canvas::Forget(const TouchArea* area) {
  if (m_Pressed == area) m_Pressed = nullptr;
}

void Canvas::HandlePointer(const host::Input& input) {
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
    if (std::hypot(d.x, d.y) > kDragCancelDistance) m_Dragged = true;
  }
  if (input.pointerUp && m_Pressed) {
    TouchArea* area = m_Pressed;
    m_Pressed = nullptr;
    if (area->onRelease) area->onRelease();
    host::log::Debug("pointer released at ui ({:.1f}, {:.1f}) on '{}'", at.x, at.y, area->sceneObject().name());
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
    const host::Vec2 a = UiToPixel(points[i]), b = UiToPixel(points[(i + 1) % points.size()]);
    m_Vertices.push_back({{pc.x, pc.y}, c, {0, 0}});
    m_Vertices.push_back({{a.x, a.y}, c, {0, 0}});
    m_Vertices.push_back({{b.x, b.y}, c, {0, 0}});
  }
  SDL_RenderGeometry(m_Renderer, nullptr, m_Vertices.data(), int(m_Vertices.size()), nullptr, 0);
}

void Canvas::DrawTexture(SDL_Texture* texture, const host::Vec2 corners[4], host::Color tint) {
  if (!m_Renderer || !texture || tint.a <= 0) return;
  const SDL_Color c = ToSdl(tint);
  static const SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const host::Vec2 p = UiToPixel(corners[i]);
    v[i] = {{p.x, p.y}, c, kUv[i]};
  }
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(m_Renderer, texture, v, 4, kIndices, 6);
}

}  // namespace ui
