#pragma once
// A headless screen run of the end-to-end programs: it steps frames, saves screenshots (a
// screen of one colour packs into a few kilobytes, so a small file counts as blank) and counts
// what went wrong.
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/Driver.h"
#include "host/FrameLoop.h"
#include "host/World.h"
#include "ui/Canvas.h"

namespace e2e {

struct ShotRun {
  host::Driver& driver;
  host::World& world;
  std::filesystem::path out;
  int failures = 0;

  // Frames for `seconds` of game time; `back` presses the back key in the first one.
  void Wait(double seconds, bool back = false) {
    for (int i = 0; i < seconds * 60; ++i) {
      host::FrameLoop loop(driver, world);
      loop.Step([&](host::Input& input) {
        if (back && i == 0) input.backDown = true;
      });
    }
  }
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
    if (std::filesystem::file_size(file, ec) < 20'000) {
      std::fprintf(stderr, "FAIL %s looks blank\n", name.c_str());
      ++failures;
    }
    std::printf("shot %s\n", file.string().c_str());
  }
  void Expect(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "FAIL %s\n", what.c_str());
    ++failures;
  }
};

}  // namespace e2e
