#pragma once
// The hint over the hotel in special mode: a box that asks the player to choose a character,
// gone for good once a room is touched. It leaves the back key and the top-layer check alone.
#include <boost/describe.hpp>
#include <string_view>

#include "framework/SLayer.h"

namespace ui {
class Label;
}
namespace host {
class SceneObject;
}

class UISpecialMode : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/SpecialMode/UISpecialMode";
  static constexpr int kTEXT_HINT = 217;
  enum class kNOTIFY { OnClickCharacter = 0 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, OnClickCharacter)

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void DisposeObject() override {}
  void UpdateChar(int charCode) { m_CharCode = charCode; }
  int CharCode() const { return m_CharCode; }

  host::SceneObject* m_ObjectTextBox = nullptr;
  ui::Label* m_Label = nullptr;

  BOOST_DESCRIBE_CLASS(UISpecialMode, (), (), (), (m_ObjectTextBox, m_Label))

 private:
  int m_CharCode = 0;
};
