#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
  Options o;
  CLI::App app{"Glimmerhaven"};
  app.add_option("--server", o.server, "Backend server URL");
  app.add_option("--content", o.content, "Content server root URL");
  app.add_option("--ads-report-key", o.adsReportKey,
                 "Key file the ads stand-in signs its rewarded-view reports to the server with");
  app.add_option("--data-dir", o.dataDir, "Folder for the player's data");
  app.add_option("--window", o.window, "Window size WxH (the 720x1280 design is scaled to it)");
  app.add_flag("--headless", o.headless, "Run without a display");
  app.add_option("--input", o.input, "Automation script");
  app.add_option("--screenshot-dir", o.screenshotDir, "Where 'shot' writes its pictures");
  app.add_option("--max-seconds", o.maxSeconds,
                 "Stop with an error once this many seconds of both game and real time have passed");
  app.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off");
  app.add_option("--language", o.language, "Stands for the system language")
      ->check(CLI::IsMember({"Korean", "English", "Spanish", "Russian"}));
  app.add_option("--seed", o.seed, "Seed of the game's random draws, so that a script shows the same screens each run");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  }
  if (!o.window.empty()) {
    if (std::sscanf(o.window.c_str(), "%dx%d", &o.windowWidth, &o.windowHeight) != 2 || o.windowWidth < 90 ||
        o.windowHeight < 160 || o.windowWidth > 8192 || o.windowHeight > 8192) {
      std::fprintf(stderr, "--window: expected WxH, for example 540x960\n");
      exitCode = 2;
      return std::nullopt;
    }
  }
  return o;
}
