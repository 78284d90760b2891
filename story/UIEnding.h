#pragma once
// The endings map: the normal ending is always open; each character's ending opens with enough
// favor for that character. Choosing an open ending tells the server and plays it.
#include <array>
#include <boost/describe.hpp>
#include <optional>
#include <vector>

#include "framework/SLayer.h"
#include "vn/script/ScriptRecords.h"

namespace ui {
class Label;
class TouchArea;
}  // namespace ui

class EndingSlot;

class UIEnding : public Farlane::SLayer {
 public:
  static constexpr int kTEXT_TITLE = 10036;
  // The endings in map order: normal, Proy, Gon, Jang, Aaron.
  static constexpr std::size_t kENDINGS = 5;

  void Initialization() override;
  void OnClickNormal() { OnClickEnding(0); }
  void OnClickProy() { OnClickEnding(1); }
  void OnClickGon() { OnClickEnding(2); }
  void OnClickJang() { OnClickEnding(3); }
  void OnClickAaron() { OnClickEnding(4); }
  void OnEscapeEvent() override;
  // Switches the touch areas off and on, so a just-built map answers taps.
  void ColliderReset();
  // The ending at map position `index`, or nothing while it is locked.
  const std::optional<DirectionSEQData>& OpenEnding(std::size_t index) const { return m_EndingEpisdoeData.at(index); }

  ui::Label* m_LabelTitle = nullptr;
  std::vector<EndingSlot*> m_EndingSlot;  // Proy, Gon, Jang, Aaron
  std::vector<ui::TouchArea*> m_PolygonCollider;
  ui::TouchArea* m_ExitCollider = nullptr;

  BOOST_DESCRIBE_CLASS(UIEnding, (),
                       (OnClickNormal, OnClickProy, OnClickGon, OnClickJang, OnClickAaron, OnEscapeEvent, ColliderReset), (),
                       (m_LabelTitle, m_EndingSlot, m_PolygonCollider, m_ExitCollider))

 private:
  void OnClickEnding(std::size_t index);
  void StartEnding(const DirectionSEQData& ending);
  void CheckFavor();
  EndingSlot* Slot(std::size_t index) const;

  std::array<std::optional<DirectionSEQData>, kENDINGS> m_EndingEpisdoeData;
  std::vector<DirectionSEQData> m_EndingData;
};
