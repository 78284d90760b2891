#pragma once
// The mail box: the player's mails, each opening in the mail pop-up, with "take all" (every
// reward not taken yet, added up in one pop-up) and "delete all" (the mails already taken).
// Expired mails go when the box opens; the list follows every change of the player's mails.
#include <boost/describe.hpp>
#include <vector>

#include "framework/Event.h"
#include "framework/SLayer.h"

namespace ui {
class Grid;
class ScrollView;
}  // namespace ui
class UIMailSlot;

class UIMail : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Mail/UIMail";

  enum class kNOTIFY { Refresh = 0 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, Refresh)

  // Pushes the box unless it is open.
  static void Open();

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void OnEscapeEvent() override;
  void DisposeObject() override;
  void OnDestroy() override;

  void OnClickObtainAll();
  void OnClickRemoveAll();
  void OnClickClose() { OnEscapeEvent(); }
  const std::vector<UIMailSlot*>& Slots() const { return m_SlotList; }

  host::SceneObject* m_Popup = nullptr;
  ui::ScrollView* m_ScrollView = nullptr;
  ui::Grid* m_Grid = nullptr;
  host::SceneObject* m_Empty = nullptr;
  host::SceneObject* m_ObjectEmptyLabel = nullptr;

  BOOST_DESCRIBE_CLASS(UIMail, (), (OnClickObtainAll, OnClickRemoveAll, OnClickClose), (),
                       (m_Popup, m_ScrollView, m_Grid, m_Empty, m_ObjectEmptyLabel))

 private:
  void Refresh();
  void ReturnSlots();
  void StopListening();

  std::vector<UIMailSlot*> m_SlotList;
  bool m_IsListening = false;
  Farlane::Event<>::Token m_MailToken = 0;
  Farlane::Event<>::Token m_RefreshToken = 0;
};
