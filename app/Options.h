#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>

struct Options {
  std::string server;
  std::string content;
  std::string adsReportKey;  // the key file the ads stand-in signs its view reports with
  std::string dataDir;
  std::string window;  // "WxH"
  bool headless = false;
  std::string input;
  std::string screenshotDir;
  double maxSeconds = 0;  // 0: no limit
  std::string logLevel = "info";
  std::string language;               // Korean | English | Spanish | Russian
  std::optional<std::uint32_t> seed;  // repeatable random draws (screenshot runs)

  int windowWidth = 0;
  int windowHeight = 0;
};

// Nullopt when the program should exit at once with `exitCode` (help, or a bad option).
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);
