#include "screens/common/UIItemPopUp.h"

#include "data/DataManager.h"
#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "screens/common/UIItemSlot.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

void UIItemPopUp::UpdateUI(int itemCode, int qty, std::function<void()> callback) {
  m_Callback = std::move(callback);
  if (m_LabelTitle) m_LabelTitle->SetText(Farlane::TextManager::Instance().GetBundleText(itemCode));
  if (m_LabelQTY) {
    m_LabelQTY->sceneObject().SetActive(qty > 0);
    m_LabelQTY->SetText("+" + std::to_string(qty));
  }
  if (!m_Sprite) return;
  const bool puzzle = static_cast<kITEM_TYPE>(DataManager::Instance().GetItemType(itemCode)) == kITEM_TYPE::Puzzle;
  m_Sprite->SetAtlas(puzzle ? "Atlas/Hotel" : "Atlas/Item");
  m_Sprite->SetSpriteName(puzzle ? "On_" + std::to_string(itemCode - 400) : std::to_string(itemCode));
  if (puzzle)
    FitIcon(*m_Sprite, m_MaxSize);
  else
    m_Sprite->MakePixelPerfect();
}

void UIItemPopUp::Show() {
  Farlane::GameManager::Instance().AddPopup(this);
  Initialization();
  SLayer::Show();
  Farlane::SoundManager::Instance().PlayEffect("Sound", "REWARD_b", 1.f);
}

void UIItemPopUp::OnClickConfirm() {
  // Emptied before the call, so a callback that confirms again cannot run it a second time.
  if (auto cb = std::move(m_Callback)) {
    m_Callback = nullptr;
    cb();
  }
  DisposeObject();
}

void UIItemPopUp::DisposeObject() {
  // A nested call made by the steps below returns here, so the object is not popped or pooled
  // twice.
  if (m_Disposing) return;
  m_Disposing = true;
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  game.RemovePopup(this);
  m_Callback = nullptr;
  if (game.GetObject<UIItemPopUp>() == this) {
    SLayer::DisposeObject();
    game.Pop<UIItemPopUp>();  // it came as a layer: the layer stack destroys it
  } else {
    SLayer::DisposeObject();
    Farlane::PoolManager::Instance().Push<UIItemPopUp>(this);
  }
  m_Disposing = false;
}

HOST_COMPONENT(UIItemPopUp)
