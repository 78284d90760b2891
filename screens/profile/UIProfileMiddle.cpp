#include "screens/profile/UIProfileMiddle.h"

#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "screens/illustration/IllustRules.h"
#include "screens/illustration/UIIllustPopup.h"
#include "screens/illustration/UIIllustSlot.h"
#include "screens/profile/UIProfileBottom.h"
#include "ui/Grid.h"

using namespace Farlane;

namespace {
int SelectedCharacter() {
  const UIProfileBottom* bottom = GameManager::Instance().GetObject<UIProfileBottom>();
  return bottom ? bottom->CharCode() : 0;
}
}  // namespace

void UIProfileMiddle::Initialization() {
  SLayer::Initialization();
  SetIsEscapeEvent(false);
  SetIsTopCheckable(false);
  CreateIllustSlot();
}

void UIProfileMiddle::CreateIllustSlot() {
  ReturnSlots();
  PoolManager& pools = PoolManager::Instance();
  if (!pools.HasKey<UIIllustSlot>()) pools.Create<UIIllustSlot>(UIIllustSlot::kPREFAB_PATH, 1);
  host::Transform* parent = m_Grid ? &m_Grid->sceneObject().transform() : nullptr;
  for (kILLUST kind : illust::kKINDS) {
    UIIllustSlot* slot = pools.Pop<UIIllustSlot>(parent);
    if (!slot) {
      host::log::Error("profile: no illustration slot (the slot pool is missing)");
      break;
    }
    slot->UpdateIllust(SelectedCharacter(), kind, [this](UIIllustSlot& touched) { OnSelectedIllust(touched); });
    slot->Show();
    m_SlotList.push_back(slot);
  }
  if (m_Grid) m_Grid->Reposition();
}

void UIProfileMiddle::OnSelectedIllust(UIIllustSlot& slot) {
  m_SelectedSlot = &slot;
  GameManager& game = GameManager::Instance();
  game.Push<UIIllustPopup>(UIIllustPopup::kPREFAB_PATH);
  if (UIIllustPopup* viewer = game.GetObject<UIIllustPopup>()) viewer->UpdateUI(slot);
}

void UIProfileMiddle::Notify(const NotifyValue& value) {
  if (value.As<kNOTIFY>() == kNOTIFY::CheckIllust) CheckIllust();
}

void UIProfileMiddle::CheckIllust() {
  const int charCode = SelectedCharacter();
  for (UIIllustSlot* slot : m_SlotList)
    slot->UpdateIllust(charCode, slot->GetIllustIndex(), [this](UIIllustSlot& touched) { OnSelectedIllust(touched); });
}

void UIProfileMiddle::ReturnSlots() {
  for (UIIllustSlot* slot : m_SlotList) slot->DisposeObject();
  m_SlotList.clear();
  m_SelectedSlot = nullptr;
}

void UIProfileMiddle::DisposeObject() {
  ReturnSlots();
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIProfileMiddle)
