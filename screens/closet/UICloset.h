#pragma once
// The closet: the lobby's left-hand panel, one button per outfit of the wardrobe table. The
// player wears an owned outfit (every character's favor follows the outfit's bonus), buys one
// for sale and trades a second copy back for its price. It lives as long as the lobby.
#include <boost/describe.hpp>
#include <string_view>
#include <vector>

#include "data/Constants.h"
#include "data/TableData.h"
#include "framework/SLayer.h"

namespace host {
class SceneObject;
}
namespace ui {
class Label;
}
class UIClothes;

class UICloset : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = Constants::kPREFAB_UI_CLOSET;

  // Both re-run every button's set-up; the mail box sends Refresh after a mail gave an outfit.
  enum class kNOTIFY { ResetCloset = 0, Refresh = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, ResetCloset, Refresh)

  // The critical episode's "outfit needed": the lobby turns to the closet, where the outfit's
  // button is marked and a line says which character hopes to see it. Nothing without a lobby.
  static void OpenForOutfit(int charCode, int clothesIndex);

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void DisposeObject() override;

  const std::vector<ClothesData>& ClothesDataList() const { return m_ClothesDataList; }
  const std::vector<UIClothes*>& ClothesList() const { return m_ClothesList; }
  // The favor bonus of the outfit being worn.
  int PlusClothesFavor() const { return m_PlusClothesFavor; }
  void SetPlusClothesFavor(int favor) { m_PlusClothesFavor = favor; }
  // The outfit a critical episode waits for, 0 when none.
  int NeededClothes() const { return m_NeededClothes; }

  void ResetCloset();

  host::SceneObject* m_ClothesParent = nullptr;
  ui::Label* m_LabelNeed = nullptr;

  BOOST_DESCRIBE_CLASS(UICloset, (), (), (), (m_ClothesParent, m_LabelNeed))

 private:
  void ShowNeed();

  std::vector<ClothesData> m_ClothesDataList;
  std::vector<UIClothes*> m_ClothesList;
  int m_PlusClothesFavor = 0;
  int m_NeededClothes = 0;
  int m_NeedingCharacter = 0;
};
