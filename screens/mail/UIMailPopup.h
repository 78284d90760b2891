#pragma once
// A mail opened from the box (its title, text, expiry and rewards), or the rewards of several
// mails added up for "take all". Taking opens the choice boxes first, draws the random puzzle
// pieces, sends the whole take in one request and then shows every drawn piece in turn; a mail
// whose rewards are taken, or that has none, offers its deletion instead.
#include <boost/describe.hpp>
#include <vector>

#include "data/UserData.h"
#include "framework/SLayer.h"
#include "host/Routine.h"
#include "screens/mail/MailRules.h"

namespace ui {
class Grid;
class Label;
class ScrollView;
}  // namespace ui
class UIItemSlot;

class UIMailPopup : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Mail/UIMailPopup";
  static constexpr float WIDTH = 130;

  enum class kSTATE { None = 0, Obtain = 1, Detail = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kSTATE, None, Obtain, Detail)
  enum class kNOTIFY { OnClickObtain = 0 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, OnClickObtain)

  // Pushes the pop-up (one at a time) and hands it back; nothing when its template is missing.
  static UIMailPopup* Open();

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void OnEscapeEvent() override;
  void DisposeObject() override;

  void UpdateUI(kSTATE state, std::vector<MailData> mails);
  void OnClickObtain();
  void OnClickRemove();
  // The choice pop-up's answer: the boxes it opened and the items chosen in them.
  void SaveSelectItem(const std::vector<ItemData>& deleteItem, const std::vector<ItemData>& selectItem);

  kSTATE State() const { return m_State; }
  const mail::ItemChanges& Items() const { return m_ItemDic; }
  const std::vector<int>& DrawnPieces() const { return m_DirectionPuzzle; }
  const std::vector<UIItemSlot*>& ItemSlots() const { return m_ItemList; }

  ui::Label* m_LabelTitle = nullptr;
  ui::Label* m_LabelContent = nullptr;
  ui::Label* m_LabelExpire = nullptr;
  ui::Label* m_LabelOptain = nullptr;
  ui::Label* m_LabelRemove = nullptr;
  host::SceneObject* m_Obtain = nullptr;
  host::SceneObject* m_Remove = nullptr;
  ui::ScrollView* m_ScrollView = nullptr;
  ui::Grid* m_Grid = nullptr;

  BOOST_DESCRIBE_CLASS(UIMailPopup, (), (OnClickObtain, OnClickRemove), (),
                       (m_LabelTitle, m_LabelContent, m_LabelExpire, m_LabelOptain, m_LabelRemove, m_Obtain, m_Remove,
                        m_ScrollView, m_Grid))

 private:
  void UpdateExpire();
  void UpdateRewards();
  void ShowRemoveOnly();
  void ReturnItemSlots();
  bool OpenChoiceBoxes();
  void DrawPieces();
  host::Routine Obtain();
  void Close();

  kSTATE m_State = kSTATE::None;
  std::vector<MailData> m_MailDataArr;
  mail::ItemChanges m_ItemDic;
  std::vector<UIItemSlot*> m_ItemList;
  std::vector<int> m_DirectionPuzzle;
  host::RoutineId m_Obtaining = 0;
};
