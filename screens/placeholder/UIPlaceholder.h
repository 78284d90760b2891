#pragma once
// Stands in for an activity whose screen comes later: it says on screen which activity it is
// and closes with the back key or its button.
#include <boost/describe.hpp>
#include <string_view>

#include "framework/SLayer.h"

namespace ui {
class Label;
}

class UIPlaceholder : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Placeholder/UIPlaceholder";

  enum class kACTIVITY {
    Shop = 0,
    Roulette = 1,
    Explore = 2,
    Characters = 3,
    Hotel = 4,
    Mail = 5,
    Attendance = 6,
    Notice = 7,
    DressUp = 8,
    Clicker = 9,
    Settings = 10,
    Profile = 11,
    Memories = 12,
    Puzzle = 13,
    Tutorial = 14
  };
  BOOST_DESCRIBE_NESTED_ENUM(kACTIVITY, Shop, Roulette, Explore, Characters, Hotel, Mail, Attendance, Notice, DressUp,
                             Clicker, Settings, Profile, Memories, Puzzle, Tutorial)

  // Pushes the placeholder (or takes the open one) and shows the activity's name.
  static void Open(kACTIVITY activity);
  // The placeholder shows that activity now.
  static bool IsOpen(kACTIVITY activity);
  // The local text that names the activity, and the line under it.
  static int NameText(kACTIVITY activity);
  static int ComingSoonText();

  void UpdateUI(kACTIVITY activity);
  kACTIVITY Activity() const { return m_Activity; }
  void OnClickClose();
  void OnEscapeEvent() override { OnClickClose(); }

  ui::Label* m_LabelTitle = nullptr;
  ui::Label* m_LabelMessage = nullptr;

  BOOST_DESCRIBE_CLASS(UIPlaceholder, (), (OnClickClose), (), (m_LabelTitle, m_LabelMessage))

 private:
  kACTIVITY m_Activity = kACTIVITY::Shop;
};
