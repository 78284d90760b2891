#pragma once
// One banner of the shop's event list: a picture in the player's language that leads, when
// touched, to what the event is about (the offerwall, or the puzzle of the profile), closing
// the shop. Pooled.
#include <boost/describe.hpp>
#include <string_view>

#include "data/TableData.h"
#include "framework/SObject.h"

namespace ui {
class Sprite;
}

class UIEventSlot : public Farlane::SObject {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Shop/UIEventSlot";

  // What a banner's touch does, by its action type.
  enum class kACTION { OfferwallDaily = 1, Offerwall = 2, Puzzle = 3 };

  void UpdateUI(const EventTableData& data);
  void OnTouchBanner();
  void DisposeObject() override;
  using SObject::Show;

  const EventTableData& EventData() const { return m_EventData; }

  ui::Sprite* m_SpriteBanner = nullptr;

  BOOST_DESCRIBE_CLASS(UIEventSlot, (), (OnTouchBanner), (), (m_SpriteBanner))

 private:
  EventTableData m_EventData;
};
