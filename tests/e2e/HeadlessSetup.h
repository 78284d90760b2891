#pragma once
// What the headless end-to-end programs share: the game's folders and resources laid out as
// the game lays them out, in English, and a headless driver. Each program then builds its
// world and canvas on the driver.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameManager.h"
#include "framework/UIPopUp.h"
#include "host/Device.h"
#include "host/Driver.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/Resources.h"
#include "host/Settings.h"
#include "host/World.h"
#include "ui/Fonts.h"

namespace e2e {

// Nullptr (with the reason printed) when the folders or the screen cannot be had. The game's
// data folder is OUT/data, emptied first; `extraResources` is mounted last, over the others.
inline std::unique_ptr<host::Driver> SetUpHeadless(const std::filesystem::path& out,
                                                   const std::filesystem::path& extraResources = {}) {
  host::log::Init("warn");
  // The same draws every run (where the clicker's prize appears), so the shots repeat.
  host::SetRandomSeed(1);
  const char* env = std::getenv("GLIMMERHAVEN_SHARE");
  const std::filesystem::path share = env && *env ? env : GLIMMERHAVEN_TEST_SHARE;
  std::filesystem::create_directories(out);
  const std::filesystem::path data = out / "data";
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  std::string error;
  if (!host::Files::Configure(share, data, &error)) {
    std::fprintf(stderr, "data folder: %s\n", error.c_str());
    return nullptr;
  }
  host::Settings::Main().Open(data / "settings.json");
  host::Device::SetSystemLanguage("English");
  host::Resources::Main().Mount(share / "resources");
  host::Resources::Main().Mount(share / "generated");
  if (!extraResources.empty()) host::Resources::Main().Mount(extraResources);
  ui::Fonts::SetFontFile(share / "Fonts" / "NotoSansCJK-Regular.ttc");
  host::DriverOptions options;
  options.headless = true;
  auto driver = host::Driver::Create(options, &error);
  if (!driver) std::fprintf(stderr, "no screen: %s\n", error.c_str());
  return driver;
}

// Booted without a server, the title's client check fails and asks the player to quit. The
// programs that look at other screens wait for that question, put it away unanswered and hide
// the title. `frame` advances the game by one frame.
inline void PutAwayTitle(host::World& world, const std::function<void()>& frame) {
  for (int i = 0; i < 10 * 60 && !Farlane::GameManager::Instance().HasPopUp(); ++i) frame();
  for (const auto& root : world.roots()) {
    std::vector<Farlane::UIPopUp*> popups;
    root->GetComponentsInChildren(popups);
    for (Farlane::UIPopUp* popup : popups) popup->DisposeObject();
  }
  if (Farlane::SLayer* title = Farlane::GameManager::Instance().GetTopLayer()) title->Hide();
  frame();
}

}  // namespace e2e
