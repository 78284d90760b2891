#include "screens/shop/UIShopProbPopUp.h"

#include <fmt/format.h>
#include <algorithm>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "screens/shop/ShopRules.h"
#include "ui/Label.h"

void UIShopProbPopUp::Initialization() {
  SLayer::Initialization();
  UpdateUI();
}

void UIShopProbPopUp::UpdateUI() {
  if (m_LabelProbText) m_LabelProbText->SetText(OddsText());
}

std::string UIShopProbPopUp::OddsText() {
  const DataManager& data = DataManager::Instance();
  const Farlane::TextManager& texts = Farlane::TextManager::Instance();
  std::string text;
  for (const int index : kBOXES) {
    const ShopData* row = data.GetShopData(index);
    if (!row) {
      host::log::Warn("shop odds: the shop table has no row {}", index);
      continue;
    }
    text += fmt::format("[b]{}[/b]\n", texts.GetBundleText(index));
    const auto box = std::find_if(row->REWARD.begin(), row->REWARD.end(), [&data](const ItemData& reward) {
      return data.GetItemType(reward.ITEM_CODE) == static_cast<int>(kITEM_TYPE::RandomPuzzle);
    });
    const PuzzleData* puzzle = box == row->REWARD.end() ? nullptr : data.GetPuzzleData(box->ITEM_CODE);
    if (puzzle) {
      const std::vector<int> pieces = DataManager::GetPuzzlePieceNumbers(*puzzle);
      const std::string share = shop::ShareText(shop::PieceShare(pieces.size()));
      for (const int piece : pieces)
        text += fmt::format("{} : {}%\n", texts.GetBundleText(DataManager::GetPuzzleIndex(piece)), share);
    }
    text += "\n\n";
  }
  return text;
}

void UIShopProbPopUp::OnEscapeEvent() {
  Farlane::SoundManager::Instance().PlayEffect("Sound", "CANCEL", 1.f);
  Farlane::GameManager::Instance().Pop<UIShopProbPopUp>();
}

HOST_COMPONENT(UIShopProbPopUp)
