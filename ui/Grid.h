#pragma once
// Lays out the active children of its object. Grid: fixed cells in rows (or columns) of at
// most m_MaxPerLine, from the top-left, or centred on the object. Table: rows of m_Columns
// cells sized by each child's widget, with padding.
#include <boost/describe.hpp>

#include "host/Component.h"

namespace ui {

class Grid : public host::Component {
 public:
  enum class kARRANGEMENT { Horizontal = 0, Vertical = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(kARRANGEMENT, Horizontal, Vertical)

  void Awake() override { Reposition(); }
  void Reposition();

  float m_CellWidth = 100;
  float m_CellHeight = 100;
  int m_MaxPerLine = 0;  // 0: a single line
  kARRANGEMENT m_Arrangement = kARRANGEMENT::Horizontal;
  bool m_Centered = false;

  BOOST_DESCRIBE_CLASS(Grid, (), (m_CellWidth, m_CellHeight, m_MaxPerLine, m_Arrangement, m_Centered), (), ())
};

class Table : public host::Component {
 public:
  void Awake() override { Reposition(); }
  void Reposition();

  int m_Columns = 1;
  float m_PaddingX = 0;
  float m_PaddingY = 0;

  BOOST_DESCRIBE_CLASS(Table, (), (m_Columns, m_PaddingX, m_PaddingY), (), ())
};

}  // namespace ui
