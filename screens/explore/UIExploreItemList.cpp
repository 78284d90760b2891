#include "screens/explore/UIExploreItemList.h"

#include "data/DataManager.h"
#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "screens/common/UIItemSlot.h"
#include "screens/explore/ExploreRules.h"
#include "screens/explore/UIExplore.h"
#include "screens/roulette/AdOffer.h"
#include "ui/Grid.h"

void UIExploreItemList::Initialization() {
  SLayer::Initialization();
  ReturnSlots();
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  if (const UIExplore* layer = game.GetObject<UIExplore>())
    m_ExploreDataList = layer->ExploreDataList();
  else
    m_ExploreDataList = DataManager::LoadTable<ExploreData>("GAMBLE_EXPLORE");
  Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
  if (!pools.HasKey<UIItemSlot>()) pools.Create<UIItemSlot>(UIItemSlot::kPREFAB_PATH, 1);
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  const int place = user ? user->PLAYER_EXPLORE_DATA.EXPLORE_PLACE : 0;
  Fill(m_CurrentGrid, explore::PlaceItemCodes(m_ExploreDataList, place), m_CurrentItem);
  Fill(m_AllGrid,
       explore::AllItemCodes(m_ExploreDataList,
                             [&data](int code) { return static_cast<kITEM_TYPE>(data.GetItemType(code)) == kITEM_TYPE::Goods; }),
       m_AllItem);
}

void UIExploreItemList::Fill(ui::Grid* grid, const std::vector<int>& codes, std::vector<UIItemSlot*>& slots) {
  if (!grid) return;
  for (const int code : codes) {
    UIItemSlot* slot = Farlane::PoolManager::Instance().Pop<UIItemSlot>(&grid->sceneObject().transform());
    if (!slot) {
      host::log::Error("explore list: no item slot for item {}", code);
      return;
    }
    slot->UpdateUI(code, 0);
    slots.push_back(slot);
  }
  grid->Reposition();
}

void UIExploreItemList::OnClickClose() {
  gamble::PlayEffect("CANCEL");
  Farlane::GameManager::Instance().Pop<UIExploreItemList>();
}

void UIExploreItemList::ReturnSlots() {
  for (std::vector<UIItemSlot*>* slots : {&m_CurrentItem, &m_AllItem}) {
    for (UIItemSlot* slot : *slots)
      if (slot) slot->DisposeObject();
    slots->clear();
  }
}

void UIExploreItemList::DisposeObject() {
  ReturnSlots();
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIExploreItemList)
