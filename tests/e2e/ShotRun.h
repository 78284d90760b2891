#pragma once
// What the headless screen programs share: the report of a run (screenshots saved and compared
// with their references, checks counted), a run of frames with it, and the frame the lobby lives in once the title has signed
// the player in.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/GameComposition.h"
#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "host/Driver.h"
#include "host/FrameLoop.h"
#include "host/Resources.h"
#include "host/World.h"
#include "tests/e2e/shots/ShotReferences.h"
#include "ui/Canvas.h"

namespace e2e {

// Saves screenshots and counts what went wrong. A screen of one colour packs into a few
// kilobytes: with `blankBelowBytes` set, a smaller picture counts as blank.
struct ShotReport {
  ShotReport(host::Driver& d, std::filesystem::path o, std::uintmax_t blankBelow = 0)
      : driver(d), out(std::move(o)), blankBelowBytes(blankBelow) {}

  host::Driver& driver;
  std::filesystem::path out;
  std::uintmax_t blankBelowBytes;
  std::optional<ShotReferences> references = ShotReferences::FromEnvironment();
  int failures = 0;

  void Shot(const std::string& name) {
    ui::Canvas::Main()->Draw();
    std::string error;
    const std::filesystem::path file = out / (name + ".png");
    if (!driver.SaveScreenshot(file, &error)) {
      std::fprintf(stderr, "FAIL %s: %s\n", name.c_str(), error.c_str());
      ++failures;
      return;
    }
    std::error_code ec;
    if (blankBelowBytes > 0 && std::filesystem::file_size(file, ec) < blankBelowBytes) {
      std::fprintf(stderr, "FAIL %s looks blank\n", name.c_str());
      ++failures;
    }
    if (references) {
      if (const std::optional<std::string> problem = references->Check(file)) Expect(false, *problem);
    }
    std::printf("shot %s\n", file.string().c_str());
  }
  void Expect(bool ok, std::string_view what) {
    if (ok) return;
    std::fprintf(stderr, "FAIL %.*s\n", static_cast<int>(what.size()), what.data());
    ++failures;
  }
  // The failures of the run, a reference that no shot of it had counting as one.
  int Finish() {
    if (references) {
      for (const std::string& problem : references->Finish(failures == 0)) Expect(false, problem);
    }
    return failures;
  }
};

// Frames of game time with the report; the lobby's screens are never of one colour.
struct ShotRun : ShotReport {
  ShotRun(host::Driver& d, host::World& w, std::filesystem::path o) : ShotReport(d, std::move(o), 20'000), world(w) {}

  host::World& world;

  // Frames for `seconds` of game time; `back` presses the back key in the first one.
  void Wait(double seconds, bool back = false) {
    for (int i = 0; i < seconds * 60; ++i) {
      host::FrameLoop loop(driver, world);
      loop.Step([&](host::Input& input) {
        if (back && i == 0) input.backDown = true;
      });
    }
  }
};

// The frame the lobby lives in once the title has signed the player in: the UI root with the
// layer stack and the pools under it, the pop-up pool, the texts and the tables (bundles off:
// the tables are the mounted files).
inline void OpenSignedInFrame(host::World& world) {
  ComposeGame();
  host::SceneObject* root = world.CreateObject("UIRoot");
  root->SetTag("UIRoot");
  root->SetSurviveSceneChange(true);
  Farlane::GameManager::Instance().Initialization(std::string_view("UIRoot"), 720, 1280);
  Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
  pools.Initialization(std::string_view("UIRoot"));
  pools.Create<Farlane::UIPopUp>(Constants::kPREFAB_UI_POPUP, 1);
  Farlane::TextManager& texts = Farlane::TextManager::Instance();
  texts.LoadLocalTextFile(Constants::kLOCAL_TEXT_PATH);
  if (auto server = host::Resources::Main().ReadText("Scripts/STRING_SERVER")) texts.LoadBundleTextFile(*server);
  DataManager::Instance().Initialization();
}

}  // namespace e2e
