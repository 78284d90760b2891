#pragma once
// The top bar over the lobby and the episodes: the player's hints, tickets, gold and rubies
// with a shop shortcut each, and the mail and settings buttons. It lives from sign-in to
// sign-out. When the goods change it counts the labels up or down with a floating badge and a
// toast for each gain; the title shows it without its buttons, and during an episode it moves
// aside for the episode's own bar.
#include <array>
#include <boost/describe.hpp>
#include <map>
#include <string_view>
#include <vector>

#include "framework/Event.h"
#include "framework/SLayer.h"
#include "screens/shop/UIShop.h"

namespace ui {
class Label;
}
namespace host {
class SceneObject;
}

class UITopbar : public Farlane::SLayer {
 public:
  enum class kNOTIFY {
    UpdateAll = 0,
    ShowMail = 1,
    HideMail = 2,
    NewMail = 3,
    InEpisode = 4,
    OutEpisode = 5,
    UpdateTitleTopbar = 6,
    UpdateLobbyTopbar = 7
  };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, UpdateAll, ShowMail, HideMail, NewMail, InEpisode, OutEpisode, UpdateTitleTopbar,
                             UpdateLobbyTopbar)

  // Seconds between two gain toasts of one refresh, so they read one after the other.
  static constexpr float kTOAST_STEP = 1.f;

  // The roulette tells whether its wheel is turning: while it turns, the bar's buttons open
  // nothing, so no screen comes over the wheel or closes it.
  static void SetRouletteSpinning(bool spinning) { s_IsRouletteSpinning = spinning; }
  static bool IsRouletteSpinning() { return s_IsRouletteSpinning; }
  // The roulette layer is on the stack and shown; it then refreshes the ticket and ruby counts
  // itself, through RouletteUpdate.
  static bool IsRouletteActive();

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void DisposeObject() override;
  void OnDestroy() override;

  // Counts every currency up or down to the player's goods.
  void UpdateAll();
  // The same for one currency, its toast at once: the roulette's prize.
  void RouletteUpdate(int itemCode);
  void UpdateNewMail();

  // Touch handlers named by the template.
  void OnClickShopPackageTab() { OpenShop(UIShop::kNOTIFY::ShowPackageTab); }
  void OnClickShopGoldTab() { OpenShop(UIShop::kNOTIFY::ShowRubyTab); }
  void OnClickShopItemTab() { OpenShop(UIShop::kNOTIFY::ShowItemTab); }
  void OnClickMail();
  void OnClickConfig();

  // The count a currency's label shows, -1 for an item code without a label.
  int ShownCount(int itemCode) const;
  bool IsInEpisode() const { return m_IsInEpisode; }

  // Template fields.
  std::vector<host::SceneObject*> m_ArrayTopbarObject;  // shown only in the lobby form
  std::vector<host::SceneObject*> m_TopbarPos;          // moved aside during an episode
  float m_EpisodeMovePos = 0;
  std::vector<ui::Label*> m_Label;  // hint, ticket, gold, ruby
  host::SceneObject* m_Mail = nullptr;
  host::SceneObject* m_NewMail = nullptr;

  BOOST_DESCRIBE_CLASS(UITopbar, (), (OnClickShopPackageTab, OnClickShopGoldTab, OnClickShopItemTab, OnClickMail, OnClickConfig),
                       (), (m_ArrayTopbarObject, m_TopbarPos, m_EpisodeMovePos, m_Label, m_Mail, m_NewMail))

 private:
  // One currency against the player's count: a badge for any change, a toast after `toastDelay`
  // for a gain (the delay then grows by one step), and the label set to the count.
  void UpdateCurrency(int itemCode, float& toastDelay, bool spaceToasts);
  void ShowToast(int itemCode, int gain, float delay);
  void ShowBadge(int itemCode, int change, const ui::Label& at);
  void SetLabel(std::size_t index, int count);
  void SetLobbyItemsShown(bool shown);
  void MoveForEpisode(float dx);
  void OpenShop(UIShop::kNOTIFY tab);
  // Closes the shop, mail box, roulette and errand screens other than `opening` (a layer's class).
  void CloseOtherOverlays(std::string_view opening);
  void StopListening();

  std::map<int, std::size_t> m_ItemDic;  // item code -> label
  std::array<int, 4> m_ShownCount{};     // what each label shows
  bool m_IsInEpisode = false;
  bool m_IsListening = false;
  Farlane::Event<>::Token m_ItemsToken = 0;
  Farlane::Event<>::Token m_MailToken = 0;

  static inline bool s_IsRouletteSpinning = false;
};
