#include "screens/closet/UICloset.h"

#include <boost/algorithm/string/replace.hpp>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "screens/closet/UIClothes.h"
#include "screens/lobby/UILobby.h"
#include "ui/Grid.h"
#include "ui/Label.h"

namespace {

constexpr int kNEED_TEXT = 74405;  // local: "{0} hopes to see you in the {1}."
constexpr int kBUTTONS_AT_START = 6;

}  // namespace

void UICloset::Initialization() {
  SLayer::Initialization();
  // A panel scrolls with the lobby; the back key and the top-layer checks stay the lobby's.
  SetIsEscapeEvent(false);
  SetIsTopCheckable(false);
  m_ClothesDataList = DataManager::LoadTable<ClothesData>("WAREHOUSE");
  if (m_ClothesDataList.empty()) host::log::Error("closet: the wardrobe table Scripts/WAREHOUSE has no outfit");
  Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
  if (!pools.HasKey<UIClothes>()) pools.Create<UIClothes>(UIClothes::kPREFAB_PATH, kBUTTONS_AT_START);
  if (!m_ClothesParent) {
    host::log::Error("closet: the template has no place for the outfit buttons");
    return;
  }
  for (const ClothesData& row : m_ClothesDataList) {
    UIClothes* button = pools.Pop<UIClothes>(&m_ClothesParent->transform());
    if (!button) {
      host::log::Error("closet: no button for the outfit {}", row.INDEX);
      continue;
    }
    button->UpdateUI(row);
    button->SetIsReset(false);
    button->Show();
    m_ClothesList.push_back(button);
  }
  if (auto* grid = m_ClothesParent->GetComponent<ui::Grid>()) grid->Reposition();
  ShowNeed();
}

void UICloset::Notify(const Farlane::NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (!notify) return;
  switch (*notify) {
    case kNOTIFY::ResetCloset:
    case kNOTIFY::Refresh: ResetCloset(); break;
  }
}

void UICloset::ResetCloset() {
  const UserData* user = DataManager::Instance().GetUserData();
  // The outfit a critical episode waits for is no longer needed once it is worn.
  if (user && user->PLAYER_CLOTHES == m_NeededClothes) m_NeededClothes = m_NeedingCharacter = 0;
  for (UIClothes* button : m_ClothesList) button->Reset();
  ShowNeed();
}

void UICloset::OpenForOutfit(int charCode, int clothesIndex) {
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  UICloset* closet = game.GetObject<UICloset>();
  if (!closet || !game.HasKey<UILobby>()) {
    host::log::Error("closet: no lobby to show the outfit {} in", clothesIndex);
    return;
  }
  closet->m_NeededClothes = clothesIndex;
  closet->m_NeedingCharacter = charCode;
  closet->ResetCloset();
  game.Notify<UILobby>(UILobby::kNOTIFY::DirectionCloset);
}

void UICloset::ShowNeed() {
  if (!m_LabelNeed) return;
  m_LabelNeed->sceneObject().SetActive(m_NeededClothes != 0);
  if (m_NeededClothes == 0) return;
  const Farlane::TextManager& texts = Farlane::TextManager::Instance();
  std::string line = texts.GetLocalText(kNEED_TEXT);
  boost::algorithm::replace_first(line, "{0}", texts.GetBundleText(m_NeedingCharacter));
  boost::algorithm::replace_first(line, "{1}", texts.GetBundleText(m_NeededClothes));
  m_LabelNeed->SetText(line);
}

void UICloset::DisposeObject() {
  // The buttons go with the closet's objects; the pool hands out fresh ones to the next closet.
  m_ClothesList.clear();
  SLayer::DisposeObject();
}

HOST_COMPONENT(UICloset)
