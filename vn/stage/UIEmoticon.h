#pragma once
// A small emoticon picture set into the typed text of the talk box or the episode log; pooled.
#include <boost/describe.hpp>

#include "framework/SObject.h"

namespace ui {
class Panel;
class Sprite;
}  // namespace ui

namespace Farlane {

class UIEmoticon : public SObject {
 public:
  static constexpr int kBASIC_DEPTH = 7;

  // Shows emoticon `index` (sprite "007" for 7) in a panel of `depth`.
  void UpdateUI(int index, int depth);
  void DisposeObject() override;

  ui::Sprite* m_SpriteEmoticon = nullptr;
  ui::Panel* m_Panel = nullptr;

  BOOST_DESCRIBE_CLASS(UIEmoticon, (), (), (m_SpriteEmoticon, m_Panel), ())
};

}  // namespace Farlane
