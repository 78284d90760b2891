// The game: options, data folders, the driver, the start scene, the frame loop.
#include <cstdlib>
#include <filesystem>

#include "app/Automation.h"
#include "app/GameComposition.h"
#include "app/Initialization.h"
#include "app/Options.h"
#include "app/RunBudget.h"
#include "app/StartScene.h"
#include "host/Device.h"
#include "host/Driver.h"
#include "host/Files.h"
#include "host/FrameLoop.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/Resources.h"
#include "host/Screenshots.h"
#include "host/Settings.h"
#include "host/World.h"
#include "ui/Canvas.h"
#include "ui/Fonts.h"

namespace {

std::filesystem::path ShareDir(const char* argv0) {
  // A variable that is set but empty is ignored. Otherwise the folder lies beside the program's
  // own: /opt/game/bin/game gives /opt/game/share. If the /proc link cannot be read, argv[0] is
  // used, taken relative to the current folder.
  if (const char* env = std::getenv("GLIMMERHAVEN_SHARE"); env && *env) return env;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0);
  return exe.parent_path().parent_path() / "share";
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  std::optional<Options> options = ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  host::log::Init(options->logLevel);
  if (options->seed) host::SetRandomSeed(*options->seed);

  const std::filesystem::path share = ShareDir(argv[0]);
  const std::filesystem::path data =
      options->dataDir.empty() ? host::Files::DefaultPersistentDir("glimmerhaven") : std::filesystem::path(options->dataDir);
  std::string error;
  if (!host::Files::Configure(share, data, &error)) {
    host::log::Error("data folder '{}': {}", data.string(), error);
    return 1;
  }
  host::Settings::Main().Open(data / "settings.json");
  if (!options->server.empty()) host::Settings::Main().SetString("net.server_url", options->server);
  if (!options->content.empty()) host::Settings::Main().SetString("content.url", options->content);
  if (!options->adsReportKey.empty()) host::Settings::Main().SetString("ads.report_key_file", options->adsReportKey);
  if (!options->language.empty()) host::Device::SetSystemLanguage(options->language);
  host::Resources::Main().Mount(share / "resources");
  host::Resources::Main().Mount(share / "generated");
  ui::Fonts::SetFontFile(share / "Fonts" / "NotoSansCJK-Regular.ttc");

  std::optional<Automation> automation;
  if (!options->input.empty()) {
    automation = Automation::Load(options->input, &error);
    if (!automation) {
      host::log::Error("{}", error);
      return 2;
    }
    automation->SetScreenshotDir(options->screenshotDir.empty() ? std::filesystem::path(".")
                                                                : std::filesystem::path(options->screenshotDir));
  }

  host::DriverOptions driverOptions;
  driverOptions.headless = options->headless;
  driverOptions.width = options->windowWidth;
  driverOptions.height = options->windowHeight;
  driverOptions.title = "Glimmerhaven";
  std::unique_ptr<host::Driver> driver = host::Driver::Create(driverOptions, &error);
  if (!driver) {
    host::log::Error("cannot open the screen: {}{}", error,
                     options->headless ? "" : " (use --headless where there is no display)");
    return 1;
  }
  if (driver->headless()) HeadlessLinks::Install();

  int status = 0;
  {
    host::World world;
    ui::Canvas canvas(world, driver->renderer(), {720, 1280});
    if (driver->headless()) canvas.SetDrawCondition([] { return host::Screenshots::HasRequests(); });
    ComposeGame();
    BuildStartScene(world);

    host::FrameLoop loop(*driver, world);
    const RunBudget budget(options->maxSeconds);
    auto beforeFrame = [&](host::Input& input) {
      HeadlessLinks::FeedFocus(input);
      if (automation) automation->Step(input, world.time().time);
    };
    auto afterDraw = [&] {
      for (const std::string& file : host::Screenshots::TakeRequests()) {
        std::string shotError;
        if (driver->SaveScreenshot(file, &shotError))
          host::log::Info("screenshot: {}", file);
        else
          host::log::Error("screenshot '{}': {}", file, shotError);
      }
    };
    auto keepGoing = [&] {
      if (automation && (automation->finished() || automation->failed())) return false;
      if (budget.Spent(world.time().time)) return false;
      return true;
    };
    loop.Run(keepGoing, beforeFrame, afterDraw);

    if (automation && automation->failed()) {
      host::log::Error("{}", automation->failure());
      status = 1;
    } else if (automation && !automation->finished()) {
      host::log::Error("input script did not finish within --max-seconds {} of game and real time (or the window closed)",
                       options->maxSeconds);
      status = 1;
    }
  }
  ui::Fonts::CloseAll();
  return status;
}
