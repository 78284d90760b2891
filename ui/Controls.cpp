// Slider, toggle, grid and table.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "ui/Grid.h"
#include "ui/Slider.h"
#include "ui/Sprite.h"
#include "ui/Toggle.h"
#include "ui/TouchArea.h"

namespace ui {

// ---- Slider -------------------------------------------------------------------------------

void Slider::Awake() {
  m_Area = sceneObject().GetComponent<TouchArea>();
  if (m_Area) m_Area->onPress = [this] { m_At = {}; };
  Refresh();
}

// The state and the visuals are up to date before onChange runs. A handler that sets the same
// value again stops at the equality test instead of looping.
void Slider::SetValue(float v) {
  v = std::clamp(v, 0.f, 1.f);
  if (v == m_Value) return;
  m_Value = v;
  Refresh();
  if (onChange) onChange(m_Value);
}

// Undoes the slider's transform, then measures from the left edge. With width 200 and pivot 0.5, a
// local x of 50 gives (50 + 100) / 200 = 0.75.
void Slider::SetValueAt(host::Vec2 ui) {
  const Widget* w = m_Area ? static_cast<const Widget*>(m_Area) : sceneObject().GetComponent<Widget>();
  if (!w || w->m_Width <= 0) return;
  const host::Vec2 local = transform().WorldMatrix().Inverse().Apply(ui);
  SetValue((local.x + w->m_Pivot.x * w->m_Width) / w->m_Width);
}

// Turns travel into a share of the width as it appears in UI space: width 200 at scale 2 spans 400
// units, so 40 units add 0.1. Since SetValue clamps each step, travel past an end is dropped and
// the value moves again as soon as the pointer turns back.
void Slider::OnDrag(host::Vec2 delta) {
  const Widget* w = m_Area ? static_cast<const Widget*>(m_Area) : sceneObject().GetComponent<Widget>();
  if (!w || w->m_Width <= 0) return;
  const float scale = transform().WorldMatrix().ScaleX();
  SetValue(m_Value + delta.x / (w->m_Width * (scale > 0 ? scale : 1)));
}

void Slider::Refresh() {
  if (m_Fill) {
    m_Fill->m_Type = Sprite::kTYPE::Filled;
    m_Fill->m_FillAmount = m_Value;
  }
  const Widget* w = m_Area ? static_cast<const Widget*>(m_Area) : sceneObject().GetComponent<Widget>();
  if (m_Thumb && w) {
    host::Vec3 p = m_Thumb->transform().localPosition();
    // Reverse of SetValueAt: 0.75 of width 200 with pivot 0.5 puts the thumb at 50. This expects
    // the thumb's parent space to be the slider's own; y and z are kept.
    p.x = -w->m_Pivot.x * w->m_Width + m_Value * w->m_Width;
    m_Thumb->transform().SetLocalPosition(p);
  }
}

// ---- Toggle -------------------------------------------------------------------------------

void Toggle::Awake() {
  if (auto* area = sceneObject().GetComponent<TouchArea>()) area->onClick = [this] { OnClick(); };
  Refresh();
}

void Toggle::OnClick() {
  // Group 0 means no group. Only clicks are held back here; SetValue(false) from code can still
  // leave a group with nothing on.
  if (m_Group != 0 && m_Value) return;  // a radio button that is on stays on
  SetValue(!m_Value);
}

// m_Value changes first, then the siblings go off and report, and this toggle reports last. A
// handler on a sibling therefore already sees the new choice.
void Toggle::SetValue(bool on) {
  if (on == m_Value) return;
  m_Value = on;
  if (on && m_Group != 0 && sceneObject().parent()) {
    // Siblings of the same group go off.
    for (auto& sibling : sceneObject().parent()->children())
      if (auto* t = sibling->GetComponent<Toggle>(); t && t != this && t->m_Group == m_Group && t->m_Value) {
        t->m_Value = false;
        t->Refresh();
        if (t->onChange) t->onChange(false);
      }
  }
  Refresh();
  if (onChange) onChange(m_Value);
}

void Toggle::Refresh() {
  if (m_Checkmark) m_Checkmark->SetActive(m_Value);
}

// ---- Grid and table -----------------------------------------------------------------------

namespace {
// Tests the child's own switch, not the hierarchy, so a layout can be computed while a parent is
// hidden.
std::vector<host::SceneObject*> ActiveChildren(const host::SceneObject& o) {
  std::vector<host::SceneObject*> out;
  for (auto& c : o.children())
    if (!c->destroyed() && c->activeSelf()) out.push_back(c.get());
  return out;
}
}  // namespace

void Grid::Reposition() {
  const std::vector<host::SceneObject*> children = ActiveChildren(sceneObject());
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const int perLine = m_MaxPerLine > 0 ? m_MaxPerLine : n;
  // Rounds up: 7 children at 3 per line need (7 + 2) / 3 = 3 lines.
  const int lines = (n + perLine - 1) / perLine;
  const bool horizontal = m_Arrangement == kARRANGEMENT::Horizontal;
  const int cols = horizontal ? std::min(perLine, n) : lines;
  const int rows = horizontal ? lines : std::min(perLine, n);
  // Centred: the first cell sits so the whole block is centred on the object.
  const float x0 = m_Centered ? (cols - 1) * -0.5f * m_CellWidth : 0.f;
  // y grows upwards, so the first row starts above the centre. Three columns of width 100 start at
  // -100 and fall on -100, 0 and 100.
  const float y0 = m_Centered ? (rows - 1) * 0.5f * m_CellHeight : 0.f;
  for (int i = 0; i < n; ++i) {
    const int line = i / perLine, at = i % perLine;
    const int col = horizontal ? at : line, row = horizontal ? line : at;
    host::Vec3 p = children[i]->transform().localPosition();
    p.x = x0 + col * m_CellWidth;
    p.y = y0 - row * m_CellHeight;
    children[i]->transform().SetLocalPosition(p);
  }
}

void Table::Reposition() {
  const std::vector<host::SceneObject*> children = ActiveChildren(sceneObject());
  if (children.empty() || m_Columns <= 0) return;
  const int n = static_cast<int>(children.size());
  const int rows = (n + m_Columns - 1) / m_Columns;
  // Two passes: a column's width and a row's height are known only after all children have been
  // measured.
  std::vector<float> colWidth(m_Columns, 0), rowHeight(rows, 0);
  auto sizeOf = [](host::SceneObject* o) {
    const Widget* w = o->GetComponent<Widget>();
    // A child without a widget takes no room but still fills a cell.
    return w ? w->size() : host::Vec2{};
  };
  for (int i = 0; i < n; ++i) {
    const host::Vec2 s = sizeOf(children[i]);
    colWidth[i % m_Columns] = std::max(colWidth[i % m_Columns], s.x);
    rowHeight[i / m_Columns] = std::max(rowHeight[i / m_Columns], s.y);
  }
  float y = 0;
  for (int r = 0; r < rows; ++r) {
    float x = 0;
    // The second condition ends a last row that is not full.
    for (int c = 0; c < m_Columns && r * m_Columns + c < n; ++c) {
      host::SceneObject* o = children[r * m_Columns + c];
      host::Vec3 p = o->transform().localPosition();
      p.x = x + colWidth[c] * 0.5f;  // cell centres: widgets are centred on their pivot
      p.y = y - rowHeight[r] * 0.5f;
      o->transform().SetLocalPosition(p);
      // Columns 80 and 40 wide with padding 10 get their centres at 40 and 110.
      x += colWidth[c] + m_PaddingX;
    }
    y -= rowHeight[r] + m_PaddingY;
  }
}

HOST_COMPONENT_NAMED(Slider, "Slider")
HOST_COMPONENT_NAMED(Toggle, "Toggle")
HOST_COMPONENT_NAMED(Grid, "Grid")
HOST_COMPONENT_NAMED(Table, "Table")

}  // namespace ui
