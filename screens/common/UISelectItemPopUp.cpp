#include "screens/common/UISelectItemPopUp.h"

#include <algorithm>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIToast.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "screens/common/UIItemSlot.h"
#include "screens/mail/MailRules.h"
#include "ui/Grid.h"
#include "ui/Label.h"

namespace {

constexpr int kCOUNT_TEXT = 12308;
constexpr int kTOO_FEW_PICKS_TOAST = 21009;

}  // namespace

void UISelectItemPopUp::Toast(int serverText) {
  if (Farlane::UIToast* toast = Farlane::PoolManager::Instance().Pop<Farlane::UIToast>())
    toast->Show(serverText, 0, false);
  else
    host::log::Error("choice box: no toast to show server text {} (the toast pool is missing)", serverText);
}

bool UISelectItemPopUp::Open(std::vector<ItemData> boxes, OnChosen onChosen) {
  if (boxes.empty()) return false;
  for (const ItemData& box : boxes) {
    if (DataManager::Instance().GetSelectItemData(box.ITEM_CODE)) continue;
    host::log::Error("choice box: the SELECTITEM table has no box {}", box.ITEM_CODE);
    return false;
  }
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  game.Push<UISelectItemPopUp>(kPREFAB_PATH);
  UISelectItemPopUp* popUp = game.GetObject<UISelectItemPopUp>();
  if (!popUp) {
    host::log::Error("choice box: the layer '{}' cannot be made", kPREFAB_PATH);
    return false;
  }
  popUp->m_OnChosen = std::move(onChosen);
  popUp->UpdateUI(std::move(boxes));
  return game.HasKey<UISelectItemPopUp>();
}

void UISelectItemPopUp::Notify(const Farlane::NotifyValue& value) {
  if (value.As<kNOTIFY>() == kNOTIFY::Refresh) RefreshCount();
}

void UISelectItemPopUp::UpdateUI(std::vector<ItemData> selectItem) {
  m_SelectItem = std::move(selectItem);
  m_DeleteItem.clear();
  m_SaveItem.clear();
  Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
  if (!pools.HasKey<UIItemSlot>()) pools.Create<UIItemSlot>(UIItemSlot::kPREFAB_PATH, 1);
  ShowFirstBox();
}

void UISelectItemPopUp::ShowFirstBox() {
  ReturnSlots();
  if (m_SelectItem.empty()) {
    // Hand over before going: the answer may push the next screen.
    OnChosen answer = std::move(m_OnChosen);
    m_OnChosen = nullptr;
    const std::vector<ItemData> opened = m_DeleteItem, chosen = m_SaveItem;
    Farlane::GameManager::Instance().Pop<UISelectItemPopUp>();
    if (answer) answer(opened, chosen);
    return;
  }
  const int code = m_SelectItem.front().ITEM_CODE;
  const SelectItemData* box = DataManager::Instance().GetSelectItemData(code);
  if (!box) {
    host::log::Error("choice box: the SELECTITEM table has no box {}; nothing is chosen", code);
    Farlane::GameManager::Instance().Pop<UISelectItemPopUp>();
    return;
  }
  m_SelectItemData = *box;
  m_SelectCount = box->SELECT_QTY;
  const Farlane::TextManager& texts = Farlane::TextManager::Instance();
  if (m_LabelTitle) m_LabelTitle->SetText(texts.GetBundleText(box->INDEX));
  if (m_LabelDesc) m_LabelDesc->SetText(texts.GetBundleText(box->DESC_STRING));
  host::Transform* parent = m_PosParent ? &m_PosParent->transform() : &sceneObject().transform();
  for (const Reward& reward : box->REWARD_LIST) {
    UIItemSlot* slot = Farlane::PoolManager::Instance().Pop<UIItemSlot>(parent);
    if (!slot) {
      host::log::Error("choice box: no item slot for item {} (the slot template is missing)", reward.ITEM_CODE);
      break;
    }
    slot->UpdateUI(reward.ITEM_CODE, reward.QTY);
    m_ItemList.push_back(slot);
  }
  if (m_Grid) m_Grid->Reposition();
  RefreshCount();
}

int UISelectItemPopUp::SelectedCount() const {
  return static_cast<int>(
      std::count_if(m_ItemList.begin(), m_ItemList.end(), [](const UIItemSlot* slot) { return slot->IsActive(); }));
}

bool UISelectItemPopUp::Shows(const UIItemSlot& slot) const {
  return std::find(m_ItemList.begin(), m_ItemList.end(), &slot) != m_ItemList.end();
}

void UISelectItemPopUp::RefreshCount() {
  if (!m_LabelSelectCount) return;
  m_LabelSelectCount->SetText(mail::FillPlaces(Farlane::TextManager::Instance().GetBundleText(kCOUNT_TEXT),
                                               {std::to_string(SelectedCount()), std::to_string(m_SelectCount)}));
}

void UISelectItemPopUp::OnClickReceive() {
  if (m_SelectItem.empty()) return;
  if (SelectedCount() != m_SelectCount) {
    Toast(kTOO_FEW_PICKS_TOAST);
    return;
  }
  Farlane::SoundManager::Instance().PlayEffect("Sound", "CHOICE_a", 1.f);
  for (const UIItemSlot* slot : m_ItemList)
    if (slot->IsActive()) m_SaveItem.push_back(ItemData{slot->ItemCode(), slot->QTY()});
  const int box = m_SelectItem.front().ITEM_CODE;
  m_SelectItem.erase(m_SelectItem.begin());
  if (std::none_of(m_DeleteItem.begin(), m_DeleteItem.end(), [box](const ItemData& d) { return d.ITEM_CODE == box; }))
    m_DeleteItem.push_back(ItemData{box, -1});
  ShowFirstBox();
}

void UISelectItemPopUp::ReturnSlots() {
  // A slot's disposal clears its pick.
  for (UIItemSlot* slot : m_ItemList) slot->DisposeObject();
  m_ItemList.clear();
}

void UISelectItemPopUp::OnEscapeEvent() {
  Farlane::SoundManager::Instance().PlayEffect("Sound", "CANCEL", 1.f);
  Farlane::GameManager::Instance().Pop<UISelectItemPopUp>();
}

void UISelectItemPopUp::DisposeObject() {
  ReturnSlots();
  m_OnChosen = nullptr;
  SLayer::DisposeObject();
}

HOST_COMPONENT(UISelectItemPopUp)
