#pragma once
// One illustration of the selected character in the profile's strip: its thumbnail once the
// player has it (a lock with the kind's text before), and a replay button for the episodes that
// can be played again. A touch on an obtained one hands the slot to the owner, which opens the
// viewer; a locked one answers with its text. Pooled.
#include <boost/describe.hpp>
#include <functional>
#include <string_view>

#include "data/Enumerations.h"
#include "framework/SObject.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui
namespace host {
class SceneObject;
}

class UIIllustSlot : public Farlane::SObject {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Hotel/UIIllustSlot";
  static constexpr std::string_view kATLAS = "Atlas/Hotel";
  static constexpr int kTEXT_NOT_OBTAINED = 44000;
  using TouchCallback = std::function<void(UIIllustSlot&)>;

  // The owner's selected character, the kind this slot shows and what a touch on it does.
  void UpdateIllust(int charCode, kILLUST kind, TouchCallback touchCallback);
  void CheckIllust();
  void OnClickIllustSlot();
  void OnClickReplay();
  void DisposeObject() override;
  using SObject::Show;

  int GetCharCode() const { return m_CharCode; }
  kILLUST GetIllustIndex() const { return m_IllustType; }
  bool IsUnlock() const { return m_IsUnlock; }

  ui::Sprite* m_Sprite = nullptr;
  host::SceneObject* m_ObjectReplay = nullptr;
  host::SceneObject* m_ObjectLock = nullptr;
  ui::Label* m_LabelLock = nullptr;

  BOOST_DESCRIBE_CLASS(UIIllustSlot, (), (OnClickIllustSlot, OnClickReplay), (),
                       (m_Sprite, m_ObjectReplay, m_ObjectLock, m_LabelLock))

 private:
  int m_CharCode = 0;
  kILLUST m_IllustType = kILLUST::Vip;
  TouchCallback m_TouchCallback;
  bool m_IsUnlock = false;
};
