// Puts each common widget on the headless screen in a known state and saves a screenshot of it,
// so a person can look at them and CI keeps making them: pop-ups with one and two buttons, the
// ruby-price button, a toast, the loading indicator, the favor animation mid-way, an item
// pop-up with slots and an item badge, labels wrapping Korean and Japanese.
// Usage: e2e_gallery OUT_DIR. Exits non-zero when a state cannot be reached or a shot is blank.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/Initialization.h"
#include "app/StartScene.h"
#include "framework/CommonLayers.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UILoading.h"
#include "host/Device.h"
#include "host/Driver.h"
#include "host/Files.h"
#include "host/FrameLoop.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/Settings.h"
#include "host/World.h"
#include "screens/common/UIAssetDirection.h"
#include "screens/common/UIFavorDirection.h"
#include "screens/common/UIItemPopUp.h"
#include "screens/common/UIItemSlot.h"
#include "tests/e2e/HeadlessSetup.h"
#include "tests/e2e/shots/ShotReferences.h"
#include "ui/Canvas.h"
#include "ui/Fonts.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Rect.h"

namespace {

using namespace Farlane;

struct Gallery {
  host::Driver& driver;
  host::World& world;
  std::filesystem::path out;
  std::optional<e2e::ShotReferences> references = e2e::ShotReferences::FromEnvironment();
  int failures = 0;

  // One loop serves the whole batch, and nothing is saved here; a scene calls Shot when the state
  // it wants is reached.
  void Frames(int n) {
    host::FrameLoop loop(driver, world);
    for (int i = 0; i < n; ++i) loop.Step();
  }

  // Draws a frame and saves it; a shot whose pixels are all one colour counts as a failure.
  void Shot(const std::string& name) {
    ui::Canvas::Main()->Draw();
    const std::filesystem::path file = out / (name + ".png");
    std::string error;
    if (!driver.SaveScreenshot(file, &error)) {
      std::fprintf(stderr, "FAIL %s: %s\n", name.c_str(), error.c_str());
      ++failures;
      return;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(driver.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    const Uint32* px = static_cast<const Uint32*>(s->pixels);
    bool varied = false;
    for (int i = 1; i < s->w * s->h && !varied; ++i) varied = px[i] != px[0];
    SDL_FreeSurface(s);
    if (!varied) {
      std::fprintf(stderr, "FAIL %s: the picture is blank\n", name.c_str());
      ++failures;
    }
    if (references) {
      if (const std::optional<std::string> problem = references->Check(file)) Expect(false, problem->c_str());
    }
    std::printf("shot %s\n", file.string().c_str());
  }

  // Prints only on failure and lets the scene go on, so a run can report several problems.
  void Expect(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "FAIL %s\n", what);
    ++failures;
  }
};

// Each pop-up is disposed of before the next is taken, so no shot shows two at once.
void PopUps(Gallery& g) {
  auto* one = PoolManager::Instance().Pop<UIPopUp>();
  g.Expect(one != nullptr, "a pop-up from the pool");
  if (!one) return;
  one->MainLocalText(70034);
  one->ButtonLocalSetting(70000, 1);
  one->Show();
  g.Frames(2);
  g.Shot("popup_one_button");
  one->DisposeObject();

  auto* two = PoolManager::Instance().Pop<UIPopUp>();
  two->MainLocalText(70020);
  two->LeftButtonLocalSetting(70001, 0);
  two->RightButtonLocalSetting(70000, 1);
  two->Show();
  g.Frames(2);
  g.Shot("popup_two_buttons");
  // Checked after the shot, so the picture is there to look at even when the count is wrong.
  g.Expect(two->Buttons().size() == 2, "two buttons on the pop-up");
  two->DisposeObject();

  auto* ruby = PoolManager::Instance().Pop<UIPopUp>();
  ruby->MainStringText("Open this answer for 30 rubies?");
  ruby->LeftButtonLocalSetting(70001, 0);
  ruby->RightButtonStringSetting("30", 2);
  ruby->Show();
  g.Frames(2);
  g.Shot("popup_ruby_price");
  ruby->DisposeObject();
  // Holds only if all three were disposed of and the title's own question was put away beforehand.
  g.Expect(!GameManager::Instance().HasPopUp(), "every pop-up left the back-key queue");
}

void Toast(Gallery& g) {
  auto* toast = PoolManager::Instance().Pop<UIToast>();
  g.Expect(toast != nullptr, "a toast from the pool");
  if (!toast) return;
  toast->Show("Saved. See you in the next chapter!", 0);
  g.Frames(40);  // faded in, not yet out
  g.Shot("toast");
  // With the 40 frames above, the toast has 160 frames to finish; a longer animation would need a
  // larger number here.
  g.Frames(120);  // its animation ends and it goes back to the pool
  g.Expect(!toast->sceneObject().activeSelf(), "the toast went back to its pool");
}

void Loading(Gallery& g) {
  GameManager::Instance().Push<UILoading>(UILoading::kPREFAB_PATH);
  auto* loading = GameManager::Instance().GetObject<UILoading>();
  g.Expect(loading != nullptr, "the loading layer");
  if (!loading) return;
  loading->ConnectEvent(true);
  // At 60 frames a second this is 0.75 seconds, which has to be longer than the spinner's delay.
  g.Frames(45);
  g.Expect(loading->SpinnerShown(), "the spinner after its delay");
  g.Shot("loading");
  loading->ConnectEvent(false);
  GameManager::Instance().Pop<UILoading>();
  g.Frames(1);
}

void Favor(Gallery& g) {
  PoolManager& pools = PoolManager::Instance();
  auto* favor = pools.Pop<UIFavorDirection>();
  g.Expect(favor != nullptr, "a favor animation from the pool");
  if (!favor) return;
  bool ended = false;
  favor->UpdateUI(2, 3, [&] { ended = true; });
  g.Frames(84);  // mid-way: the faces are up and the hearts fly
  g.Shot("favor_midway");
  // Together with the 84 frames above this makes 174, or 2.9 seconds at 60 frames a second; the
  // callback must have come by then.
  g.Frames(90);
  g.Expect(ended, "the favor animation ends and calls back");
}

void ItemPopUp(Gallery& g) {
  PoolManager& pools = PoolManager::Instance();
  // These two pools are created here, before the first Pop of either type below.
  pools.Create<UIItemPopUp>(UIItemPopUp::kPREFAB_PATH, 1);
  pools.Create<UIItemSlot>(UIItemSlot::kPREFAB_PATH, 1);
  auto* popup = pools.Pop<UIItemPopUp>();
  g.Expect(popup != nullptr, "an item pop-up from the pool");
  if (!popup) return;
  popup->UpdateUI(304, {});
  host::SceneObject* slots = popup->sceneObject().Find("Window/Slots");
  // Each pair is the item code and the quantity handed to the slot.
  const int rewards[][2] = {{304, 30}, {303, 2}, {305, 500}};
  for (auto& r : rewards) {
    auto* slot = pools.Pop<UIItemSlot>(slots ? &slots->transform() : nullptr);
    if (slot) slot->UpdateUI(r[0], r[1]);
  }
  // Laid out once, after all the slots are under the grid.
  if (slots) slots->GetComponent<ui::Grid>()->Reposition();
  popup->Show();
  auto* badge = pools.Pop<UIAssetDirection>();
  if (badge) {
    badge->CacheTransform().SetLocalPosition({200, 560, 0});
    badge->UpdateUI(304, 30);
  }
  g.Frames(12);
  g.Shot("item_popup_with_slots");
  // Closes through the confirm button's handler instead of DisposeObject, so the check below
  // covers the way a player leaves it.
  popup->OnClickConfirm();
  g.Expect(!GameManager::Instance().HasPopUp(), "the item pop-up left the back-key queue");
}

void Wrapping(Gallery& g) {
  host::SceneObject* page = g.world.CreateObject("WrapPage", &GameManager::Instance().GetUIRoot()->sceneObject());
  page->AddComponent<ui::Panel>()->SetDepth(500);
  auto* bg = page->AddComponent<ui::Rect>();
  bg->SetSize(1440, 2560);
  bg->SetColor({1, 0.97, 0.95, 1});
  auto add = [&](float y, const char* text) {
    host::SceneObject* o = g.world.CreateObject("Text", page);
    o->transform().SetLocalPosition({0, y, 0});
    auto* frame = o->AddComponent<ui::Rect>();
    frame->SetSize(420, 300);
    frame->SetColor({1, 0.88, 0.9, 1});
    frame->SetDepth(1);
    auto* label = g.world.CreateObject("Label", o)->AddComponent<ui::Label>();
    label->SetSize(400, 280);
    label->m_FontSize = 32;
    label->m_Alignment = -1;
    label->SetDepth(2);
    label->SetColor({0.35, 0.22, 0.3, 1});
    label->SetText(text);
    return label;
  };
  ui::Label* korean =
      add(320, "[b]수아[/b]: 오늘은 바다에 가고 싶어요. 같이 걸어 줄래요? 파도 소리를 [e06080]함께[-] 듣고 싶어요.");
  ui::Label* japanese = add(-220, "ハルト：今日は海に行きたいな。一緒に歩いてくれる？波の音を、ふたりで聞きたいんだ。");
  g.Frames(1);
  g.Expect(korean->LineCount() >= 3, "the Korean label wraps");
  g.Expect(japanese->LineCount() >= 3, "the Japanese label wraps");
  g.Shot("label_wrapping");
  page->DestroyImmediate();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: e2e_gallery OUT_DIR\n");
    return 2;
  }
  auto driver = e2e::SetUpHeadless(argv[1]);
  if (!driver) return 1;
  const std::filesystem::path out = argv[1];
  int failures = 0;
  {
    host::World world;
    ui::Canvas canvas(world, driver->renderer(), {720, 1280});
    BuildStartScene(world);
    // The server texts (item names) as the title loads them from the built-in copy.
    if (auto server = host::Resources::Main().ReadText("Scripts/STRING_SERVER"))
      TextManager::Instance().LoadBundleTextFile(*server);
    Gallery g{*driver, world, out};
    g.Frames(3);
    g.Shot("title");
    e2e::PutAwayTitle(world, [&g] { g.Frames(1); });
    PopUps(g);
    Toast(g);
    Loading(g);
    Favor(g);
    ItemPopUp(g);
    Wrapping(g);
    if (g.references) {
      for (const std::string& problem : g.references->Finish(g.failures == 0)) g.Expect(false, problem.c_str());
    }
    failures = g.failures;
  }
  ui::Fonts::CloseAll();
  std::printf("%d passed, %d failed\n", failures ? 0 : 1, failures ? 1 : 0);
  return failures ? 1 : 0;
}
