// The top bar on the real layer stack and its shipped template: the counts it shows, how it
// counts a change of the player's goods (badges, toasts one second apart, the roulette's own
// currencies), its title and lobby forms, the move aside during an episode, the new-mail mark
// and the screens its buttons open.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIToast.h"
#include "host/ComponentRegistry.h"
#include "platform/EventManager.h"
#include "screens/common/UIAssetDirection.h"
#include "screens/common/UITopbar.h"
#include "screens/mail/UIMail.h"
#include "screens/settings/UIConfig.h"
#include "screens/shop/UIShop.h"
#include "ui/Animation.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/TouchArea.h"
#include "unit/vn/StageFixture.h"
#include "vn/stage/UIEpisodeTopBar.h"

namespace standin {
// Stand in for the roulette, errand and mail screens: the top bar knows them only by their
// class names.
class UIRoulette : public Farlane::SLayer {};
HOST_COMPONENT_NAMED(UIRoulette, "TopbarTestRoulette")
class UIExplore : public Farlane::SLayer {};
HOST_COMPONENT_NAMED(UIExplore, "TopbarTestExplore")
class UIMail : public Farlane::SLayer {};
HOST_COMPONENT_NAMED(UIMail, "TopbarTestMail")
}  // namespace standin

namespace {

using namespace Farlane;

// Hints 3, tickets 2, gold 1500, rubies 40; one mail read, none waiting.
constexpr const char* kPLAYER = R"({
  "PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003},
  "ITEM_DATA": {"302": 3, "303": 2, "305": 1500, "304": 40},
  "MAIL": {"5": {"TYPE": 0, "MAIL_ID": 5, "OPEN_DT": 1700000000000, "REWARD": []}}
})";

// An axis-aligned box with y growing upward. The comparisons are strict, so boxes that only share
// an edge do not overlap: 0 to 10 and 10 to 20 are apart.
struct Rect {
  float left, bottom, right, top;
  bool Overlaps(const Rect& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// The pivot is the fraction of the size that lies left of and below the position. At x 100 with
// width 80, a pivot of 0.5 gives 60 to 140 and a pivot of 0 gives 100 to 180. Scale and rotation
// are not taken into account.
Rect WorldRect(const ui::Widget& w) {
  const host::Vec3 p = w.transform().position();
  return {p.x - w.m_Width * w.m_Pivot.x, p.y - w.m_Height * w.m_Pivot.y, p.x + w.m_Width * (1 - w.m_Pivot.x),
          p.y + w.m_Height * (1 - w.m_Pivot.y)};
}

// The widgets of a layer that show or take touches on the 720-wide design screen.
std::vector<std::pair<std::string, Rect>> OnScreenWidgets(const host::SceneObject& root) {
  std::vector<ui::Widget*> widgets;
  root.GetComponentsInChildren(widgets);
  std::vector<std::pair<std::string, Rect>> shown;
  for (const ui::Widget* w : widgets) {
    // A widget under a switched-off parent is not seen either, so the whole chain of parents is
    // asked, not just the object itself.
    if (!w->sceneObject().activeInHierarchy()) continue;
    const Rect r = WorldRect(*w);
    // The origin is the middle of the screen, so 720 units reach from -360 to 360. A widget wholly
    // outside, or just touching the edge, is dropped; one that is partly inside stays in the list.
    if (r.right <= -360 || r.left >= 360) continue;
    shown.emplace_back(w->sceneObject().name(), r);
  }
  return shown;
}

class Topbar : public stagetest::StageFixture {
 protected:
  Topbar() {
    const std::filesystem::path share = std::getenv("GLIMMERHAVEN_SHARE");
    MountFolder(share / "generated");
    for (const char* name : {"Roulette", "Explore", "Mail"})
      PutResource(
          fmt::format("Prefabs/Test/UI{}.json", name),
          fmt::format(R"({{"name": "UI{0}", "components": [{{"type": "Panel", "m_Depth": 80}}, {{"type": "TopbarTest{0}"}}]}})",
                      name));
    DataManager::Instance().Initialization();
    TextManager::Instance().LoadLocalTextFile("Scripts/STRING_LOCAL");
    if (auto server = host::Resources::Main().ReadText("Scripts/STRING_SERVER"))
      TextManager::Instance().LoadBundleTextFile(*server);
    PoolManager& pools = PoolManager::Instance();
    pools.Create<UIToast>(Constants::kPREFAB_UI_TOAST, 1);
    pools.Create<UIAssetDirection>(Constants::kPREFAB_UI_ASSET_DIRECTION, 1);
    // The server paces app events: the button clicks wait in the journey's queue, to be counted.
    EXPECT_TRUE(DataManager::Instance().SetServerData(R"({"DT": 1700000000000, "APP_EVENT_TICK": 60})"));
  }
  ~Topbar() override { UITopbar::SetRouletteSpinning(false); }

  UITopbar* Open(const char* document = kPLAYER) {
    EXPECT_TRUE(DataManager::Instance().SetUserData(document, kLOGIN_TYPE::Guest));
    GameManager::Instance().Push<UITopbar>(Constants::kPREFAB_UI_TOPBAR);
    UITopbar* bar = GameManager::Instance().GetObject<UITopbar>();
    EXPECT_NE(bar, nullptr) << "the top bar's template did not load";
    return bar;
  }
  void OpenRoulette() { GameManager::Instance().Push<standin::UIRoulette>("Prefabs/Test/UIRoulette"); }
  // Opens the stand-in of one of the overlays the top bar closes ("UIRoulette", "UIExplore", "UIMail").
  void OpenOverlay(std::string_view name) {
    GameManager& game = GameManager::Instance();
    if (name == "UIRoulette") OpenRoulette();
    if (name == "UIExplore") game.Push<standin::UIExplore>("Prefabs/Test/UIExplore");
    if (name == "UIMail") game.Push<standin::UIMail>("Prefabs/Test/UIMail");
    ASSERT_NE(game.FindByClassName(name), nullptr) << name;
  }

  std::vector<std::string> LabelTexts(const UITopbar& bar) const {
    std::vector<std::string> texts;
    for (const ui::Label* label : bar.m_Label) texts.push_back(label->text());
    return texts;
  }
  std::vector<UIToast*> ShownToasts() const {
    std::vector<UIToast*> shown;
    for (UIToast* t : LiveComponents<UIToast>())
      if (t->CacheSceneObject().activeSelf()) shown.push_back(t);
    return shown;
  }
  // Each shown badge as its icon and its change ("302 +5").
  std::vector<std::string> ShownBadges() const {
    std::vector<std::string> shown;
    for (UIAssetDirection* b : LiveComponents<UIAssetDirection>())
      if (b->CacheSceneObject().activeSelf()) shown.push_back(b->m_SpriteIcon->spriteName() + " " + b->m_LabelQTY->text());
    std::sort(shown.begin(), shown.end());
    return shown;
  }
  const UIToast* ToastSaying(const std::string& text) const {
    for (const UIToast* t : ShownToasts())
      if (t->m_Label->text() == text) return t;
    return nullptr;
  }
  static bool Playing(const UIToast* t) { return t && t->m_Animation->IsPlaying(); }
  static std::string Gain(int text, int gain) {
    std::string s = TextManager::Instance().GetBundleText(text);
    return s.replace(s.find("{0}"), 3, std::to_string(gain));
  }
  static std::size_t ReportedClicks() { return EventManager::Instance().QueuedCount(); }
};

TEST_F(Topbar, ShowsThePlayersGoodsAtOnceAndStaysOutOfTheBackKeyAndTheTopLayer) {
  UITopbar* bar = Open();
  ASSERT_NE(bar, nullptr);
  // The labels run hints, tickets, gold, rubies, and thousands are grouped: 1500 reads 1,500.
  EXPECT_EQ(LabelTexts(*bar), (std::vector<std::string>{"3", "2", "1,500", "40"}));
  EXPECT_TRUE(ShownToasts().empty()) << "the first fill is no gain";
  EXPECT_TRUE(ShownBadges().empty());
  EXPECT_FALSE(bar->IsEscapeEvent());
  EXPECT_FALSE(bar->IsTopCheckable());
  EXPECT_EQ(GameManager::Instance().GetTopLayer(), nullptr) << "a stack with only the bar has no top layer";
}

TEST_F(Topbar, ARewardOfThirtyRubiesAndFiveHintsToastsTheHintFirstAndTheRubiesASecondLater) {
  UITopbar* bar = Open();
  ASSERT_NE(bar, nullptr);
  // Rubies go from 40 to 70 and hints from 3 to 8, giving +30 and +5. The rubies come first in the
  // document, so the toast order checked below must come from the bar and not from the update.
  ASSERT_TRUE(DataManager::Instance().UpdateUserData(R"({"ITEM_DATA": {"304": 70, "302": 8}})"));

  EXPECT_EQ(LabelTexts(*bar), (std::vector<std::string>{"8", "2", "1,500", "70"}));
  EXPECT_EQ(ShownBadges(), (std::vector<std::string>{"302 +5", "304 +30"}));
  ASSERT_EQ(ShownToasts().size(), 2u);
  const UIToast* hint = ToastSaying(Gain(10014, 5));
  const UIToast* ruby = ToastSaying(Gain(10013, 30));
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(ruby, nullptr);
  EXPECT_TRUE(Playing(hint)) << "the first toast plays at once";
  EXPECT_FALSE(Playing(ruby));
  // 57 frames stop just short of the second and the 6 that follow pass it, which leaves a margin
  // of three frames on each side of 60.
  RunFrames(57);
  EXPECT_FALSE(Playing(ruby)) << "the second waits a second";
  RunFrames(6);
  EXPECT_TRUE(Playing(ruby));
}

TEST_F(Topbar, WhileTheRouletteIsOpenItsTicketsAndRubiesWaitForTheRoulette) {
  UITopbar* bar = Open();
  ASSERT_NE(bar, nullptr);
  OpenRoulette();
  ASSERT_TRUE(UITopbar::IsRouletteActive());
  ASSERT_TRUE(DataManager::Instance().UpdateUserData(R"({"ITEM_DATA": {"304": 70, "302": 8, "303": 4}})"));
  // The document now holds 70 rubies and 4 tickets, yet their labels keep 40 and 2. Only the
  // hints, which the wheel does not hold back, move from 3 to 8.
  EXPECT_EQ(LabelTexts(*bar), (std::vector<std::string>{"8", "2", "1,500", "40"}));
  EXPECT_EQ(ShownBadges(), std::vector<std::string>{"302 +5"});
  ASSERT_EQ(ShownToasts().size(), 1u);

  // The wheel stops on rubies: their toast comes at once, whatever came before.
  bar->RouletteUpdate(static_cast<int>(kITEM::RUBY));
  // Only the currency passed in catches up with the document, from 40 to 70. Its toast does not
  // queue behind the hint toast that has just started.
  EXPECT_EQ(bar->ShownCount(static_cast<int>(kITEM::RUBY)), 70);
  EXPECT_EQ(ShownBadges(), (std::vector<std::string>{"302 +5", "304 +30"}));
  EXPECT_TRUE(Playing(ToastSaying(Gain(10013, 30))));
  EXPECT_EQ(bar->ShownCount(static_cast<int>(kITEM::TICKET)), 2) << "the tickets wait for their own prize";

  // A hidden roulette is not in play: the next refresh counts everything.
  GameManager::Instance().Hide<standin::UIRoulette>();
  // Hiding is enough to end the hold; the layer need not be popped. The tickets still need a
  // refresh to go from 2 to 4, because hiding the roulette sends none by itself here.
  ASSERT_FALSE(UITopbar::IsRouletteActive());
  GameManager::Instance().Notify<UITopbar>(UITopbar::kNOTIFY::UpdateAll);
  EXPECT_EQ(bar->ShownCount(static_cast<int>(kITEM::TICKET)), 4);
}

TEST_F(Topbar, ChangesOfTheGoods) {
  // Each case starts again from 3 hints, 2 tickets, 1500 gold and 40 rubies. The badges are listed
  // by item code and the toasts in playing order, so the two lists can differ in order.
  struct Case {
    const char* name;
    const char* items;
    std::vector<std::string> labels;
    std::vector<std::string> badges;
    std::vector<std::string> toasts;  // in the order they play
  };
  const Case cases[] = {
      {"a loss shows its badge and no toast", R"({"305": 1000})", {"3", "2", "1,000", "40"}, {"305 -500"}, {}},
      {"a gain and a loss: only the gain is toasted",
       R"({"303": 5, "304": 10})",
       {"3", "5", "1,500", "10"},
       {"303 +3", "304 -30"},
       {Gain(10015, 3)}},
      {"every currency up: toasts in bar order",
       R"({"302": 4, "303": 3, "305": 1600, "304": 41})",
       {"4", "3", "1,600", "41"},
       {"302 +1", "303 +1", "304 +1", "305 +100"},
       {Gain(10014, 1), Gain(10015, 1), Gain(10042, 100), Gain(10013, 1)}},
      {"an unchanged count does nothing", R"({"302": 3})", {"3", "2", "1,500", "40"}, {}, {}},
      {"another item is not the bar's", R"({"341": 2})", {"3", "2", "1,500", "40"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Popping the old bar makes the next one start from a first fill, which counts as no change.
    // Without this the previous case's counts would be the base of the comparison.
    GameManager::Instance().Pop<UITopbar>();
    RunFrames(200);  // the previous case's toasts and badges go back to their pools
    UITopbar* bar = Open();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(DataManager::Instance().UpdateUserData(std::string(R"({"ITEM_DATA": )") + c.items + "}"));
    EXPECT_EQ(LabelTexts(*bar), c.labels);
    EXPECT_EQ(ShownBadges(), c.badges);
    // Together with the lookup by text below, the count rules out extra toasts: a loss must not
    // add one.
    EXPECT_EQ(ShownToasts().size(), c.toasts.size());
    std::vector<const UIToast*> toasts;
    // Looked up now, while all of them are active: a toast that has finished goes back to its pool
    // and would no longer be found by its text.
    for (const std::string& text : c.toasts) toasts.push_back(ToastSaying(text));
    // One a second: each plays while the next still waits.
    for (std::size_t i = 0; i < toasts.size(); ++i) {
      EXPECT_TRUE(Playing(toasts[i])) << c.toasts[i];
      if (i + 1 < toasts.size()) {
        EXPECT_FALSE(Playing(toasts[i + 1])) << c.toasts[i + 1];
      }
      // One frame more than a second at 60 frames, so the next toast has begun when the loop
      // checks it.
      RunFrames(61);
    }
  }
}

TEST_F(Topbar, TheTitleFormHidesTheButtonsAndTheLobbyFormShowsThem) {
  UITopbar* bar = Open();
  ASSERT_NE(bar, nullptr);
  auto touchable = [&] {
    std::vector<std::string> handlers;
    std::vector<ui::TouchArea*> areas;
    bar->sceneObject().GetComponentsInChildren(areas);
    for (const ui::TouchArea* a : areas)
      if (a->sceneObject().activeInHierarchy()) handlers.push_back(a->m_Handler);
    std::sort(handlers.begin(), handlers.end());
    return handlers;
  };
  GameManager& game = GameManager::Instance();
  game.Notify<UITopbar>(UITopbar::kNOTIFY::UpdateTitleTopbar);
  EXPECT_TRUE(touchable().empty());
  for (const ui::Label* label : bar->m_Label) EXPECT_TRUE(label->sceneObject().activeInHierarchy()) << "the counts stay";
  game.Notify<UITopbar>(UITopbar::kNOTIFY::UpdateLobbyTopbar);
  EXPECT_EQ(touchable(), (std::vector<std::string>{"OnClickConfig", "OnClickMail", "OnClickShopGoldTab", "OnClickShopItemTab",
                                                   "OnClickShopItemTab", "OnClickShopPackageTab"}));

  // Mail hidden in an episode stays hidden whatever the form.
  game.Notify<UITopbar>(UITopbar::kNOTIFY::HideMail);
  EXPECT_FALSE(bar->m_Mail->activeInHierarchy());
  game.Notify<UITopbar>(UITopbar::kNOTIFY::UpdateLobbyTopbar);
  EXPECT_FALSE(bar->m_Mail->activeInHierarchy());
  game.Notify<UITopbar>(UITopbar::kNOTIFY::ShowMail);
  EXPECT_TRUE(bar->m_Mail->activeInHierarchy());
}

TEST_F(Topbar, TheLobbyFormFitsTheBandAtTheTopOfTheScreen) {
  UITopbar* bar = Open();
  ASSERT_NE(bar, nullptr);
  GameManager::Instance().Notify<UITopbar>(UITopbar::kNOTIFY::UpdateLobbyTopbar);
  const auto widgets = OnScreenWidgets(bar->sceneObject());
  for (const auto& [name, r] : widgets) {
    EXPECT_GE(r.left, -360) << name;
    EXPECT_LE(r.right, 360) << name;
    // The band is 92 units high, from 548 up to the screen's top edge at 640, half of a height of
    // 1280.
    EXPECT_GE(r.bottom, 548) << name << ": the lobby's header sits below the bar";
    EXPECT_LE(r.top, 640) << name;
  }
  // Neither two buttons nor two counts share a place.
  auto expectApart = [](const std::vector<Rect>& rects, const char* what) {
    // Starting j after i compares each pair once and keeps a box from being compared with itself.
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(rects[i].Overlaps(rects[j])) << what << " " << i << " and " << j;
  };
  std::vector<ui::TouchArea*> areas;
  bar->sceneObject().GetComponentsInChildren(areas);
  std::vector<Rect> buttons, counts;
  for (const ui::TouchArea* a : areas) buttons.push_back(WorldRect(*a));
  for (const ui::Label* label : bar->m_Label) counts.push_back(WorldRect(*label));
  expectApart(buttons, "buttons");
  expectApart(counts, "counts");
}

TEST_F(Topbar, DuringAnEpisodeTheBarMovesAsideForTheEpisodesOwnBarAndComesBackAfter) {
  UITopbar* bar = Open();
  ASSERT_NE(bar, nullptr);
  GameManager& game = GameManager::Instance();
  game.Notify<UITopbar>(UITopbar::kNOTIFY::UpdateLobbyTopbar);
  std::vector<float> before;
  for (const host::SceneObject* group : bar->m_TopbarPos) before.push_back(group->transform().localPosition().x);
  ASSERT_FALSE(before.empty());
  auto shift = [&](std::size_t i) { return bar->m_TopbarPos[i]->transform().localPosition().x - before[i]; };

  // As the episode play does: hide with the mail, then show moved aside.
  game.Hide<UITopbar>();
  game.Notify<UITopbar>(UITopbar::kNOTIFY::HideMail);
  game.Show<UITopbar>();
  game.Notify<UITopbar>(UITopbar::kNOTIFY::InEpisode);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_FLOAT_EQ(shift(i), bar->m_EpisodeMovePos);
  game.Notify<UITopbar>(UITopbar::kNOTIFY::InEpisode);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_FLOAT_EQ(shift(i), bar->m_EpisodeMovePos) << "moved aside once";

  game.Push<UIEpisodeTopBar>(Constants::kPREFAB_UI_EPISODE_TOPBAR);
  UIEpisodeTopBar* episodeBar = game.GetObject<UIEpisodeTopBar>();
  ASSERT_NE(episodeBar, nullptr);
  for (const auto& [ours, r] : OnScreenWidgets(bar->sceneObject()))
    for (const auto& [theirs, o] : OnScreenWidgets(episodeBar->sceneObject()))
      EXPECT_FALSE(r.Overlaps(o)) << ours << " over " << theirs;
  for (const ui::Label* label : bar->m_Label) EXPECT_LT(WorldRect(*label).right, 360) << "every count stays on screen";

  game.Notify<UITopbar>(UITopbar::kNOTIFY::OutEpisode);
  game.Notify<UITopbar>(UITopbar::kNOTIFY::ShowMail);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_FLOAT_EQ(shift(i), 0);
  game.Notify<UITopbar>(UITopbar::kNOTIFY::OutEpisode);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_FLOAT_EQ(shift(i), 0) << "an exit with no episode moves nothing";
  EXPECT_TRUE(bar->m_Mail->activeInHierarchy());
}

TEST_F(Topbar, TheNewMailMarkFollowsTheMailbox) {
  UITopbar* bar = Open(R"({"ITEM_DATA": {}, "MAIL": {"7": {"TYPE": 0, "MAIL_ID": 7, "OPEN_DT": 0, "REWARD": []}}})");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->m_NewMail->activeSelf()) << "a mail waits from the start";
  ASSERT_TRUE(DataManager::Instance().UpdateUserData(R"({"MAIL": {"7": {"OPEN_DT": 1700000000000}}})"));
  EXPECT_FALSE(bar->m_NewMail->activeSelf()) << "read: the merge tells the bar";
  // Adding to the list directly bypasses UpdateUserData, so the bar is told nothing and the mark
  // stays off until the notification makes it look again.
  DataManager::Instance().GetUserData()->MAIL.push_back(MailData{});
  EXPECT_FALSE(bar->m_NewMail->activeSelf());
  GameManager::Instance().Notify<UITopbar>(UITopbar::kNOTIFY::NewMail);
  EXPECT_TRUE(bar->m_NewMail->activeSelf()) << "the notification looks again";
}

TEST_F(Topbar, AClosedBarNoLongerListensToTheGoods) {
  ASSERT_NE(Open(), nullptr);
  GameManager::Instance().Pop<UITopbar>();
  // The frame lets the popped bar go before the goods change. Had it kept its subscription, 99
  // rubies against 40 would bring a badge and a toast.
  RunFrames(1);
  ASSERT_FALSE(GameManager::Instance().HasKey<UITopbar>());
  ASSERT_TRUE(DataManager::Instance().UpdateUserData(R"({"ITEM_DATA": {"304": 99}, "MAIL": {}})"));
  EXPECT_TRUE(ShownToasts().empty());
  EXPECT_TRUE(ShownBadges().empty());
}

TEST_F(Topbar, EachButtonOpensItsScreenInPlaceOfTheOtherOverlays) {
  // The shop's buttons record the click "store" and open the shop on their tab.
  struct ShopCase {
    void (UITopbar::*touch)();
    kTAB tab;
  };
  const ShopCase shopCases[] = {{&UITopbar::OnClickShopPackageTab, kTAB::Package},
                                {&UITopbar::OnClickShopGoldTab, kTAB::Item},
                                {&UITopbar::OnClickShopItemTab, kTAB::Item}};
  GameManager& game = GameManager::Instance();
  UITopbar* bar = Open();
  ASSERT_NE(bar, nullptr);
  for (const std::string_view before : {"UIRoulette", "UIExplore", "UIMail"}) {
    for (const ShopCase& c : shopCases) {
      SCOPED_TRACE(std::string(host::json::EnumName(c.tab)) + " tab over " + std::string(before));
      game.Pop<UIShop>();
      OpenOverlay(before);
      const std::size_t clicks = ReportedClicks();
      (bar->*c.touch)();
      const UIShop* shop = game.GetObject<UIShop>();
      ASSERT_NE(shop, nullptr);
      EXPECT_EQ(shop->Tab(), c.tab);
      EXPECT_EQ(game.FindByClassName(before), nullptr) << "the other overlay closed";
      EXPECT_EQ(ReportedClicks() - clicks, 1u);
    }
  }
  game.Pop<UIShop>();

  // The settings are a screen of their own, opened once, in place of the other overlays.
  for (const std::string_view before : {"UIRoulette", "UIMail"}) {
    SCOPED_TRACE(before);
    OpenOverlay(before);
    bar->OnClickConfig();
    const UIConfig* settings = game.GetObject<UIConfig>();
    EXPECT_NE(settings, nullptr);
    EXPECT_EQ(game.FindByClassName(before), nullptr);
    bar->OnClickConfig();
    EXPECT_EQ(game.GetObject<UIConfig>(), settings);
    game.Pop<UIConfig>();
  }

  // An open shop stays: only its package button changes its tab, and no click is recorded.
  bar->OnClickShopGoldTab();
  const UIShop* shop = game.GetObject<UIShop>();
  ASSERT_NE(shop, nullptr);
  const std::size_t clicks = ReportedClicks();
  bar->OnClickShopItemTab();
  EXPECT_EQ(shop->Tab(), kTAB::Item);
  bar->OnClickShopPackageTab();
  EXPECT_EQ(game.GetObject<UIShop>(), shop);
  EXPECT_EQ(shop->Tab(), kTAB::Package);
  EXPECT_EQ(ReportedClicks(), clicks);

  // The mail box is a screen of its own: it closes the other overlays, and another closes it.
  bar->OnClickMail();
  EXPECT_TRUE(game.HasKey<UIMail>());
  EXPECT_FALSE(game.HasKey<UIShop>());
  bar->OnClickMail();
  EXPECT_TRUE(game.HasKey<UIMail>());
  bar->OnClickConfig();
  EXPECT_FALSE(game.HasKey<UIMail>());
  EXPECT_TRUE(game.HasKey<UIConfig>());
  game.Pop<UIConfig>();
}

TEST_F(Topbar, ATurningRouletteKeepsEveryButtonFromOpeningAScreen) {
  UITopbar* bar = Open();
  ASSERT_NE(bar, nullptr);
  OpenRoulette();
  UITopbar::SetRouletteSpinning(true);
  bar->OnClickMail();
  bar->OnClickConfig();
  bar->OnClickShopPackageTab();
  EXPECT_TRUE(GameManager::Instance().HasKey<standin::UIRoulette>());
  EXPECT_FALSE(GameManager::Instance().HasKey<UIMail>());
  EXPECT_FALSE(GameManager::Instance().HasKey<UIConfig>());
  EXPECT_FALSE(GameManager::Instance().HasKey<UIShop>());
  UITopbar::SetRouletteSpinning(false);
  bar->OnClickShopItemTab();
  EXPECT_FALSE(GameManager::Instance().HasKey<standin::UIRoulette>()) << "a roulette at rest closes for the shop";
  EXPECT_TRUE(GameManager::Instance().HasKey<UIShop>());
}

}  // namespace
