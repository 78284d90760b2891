#pragma once
// The two ways the runtime meets a screen: a real SDL window, or headless (SDL's dummy video
// driver, a software renderer drawing into memory, dummy audio) for tests and automation.
// Headless runs advance a virtual clock by a fixed step, so they are exact and need no display.
#include <filesystem>
#include <memory>
#include <string>

#include "host/Input.h"
#include "host/Math.h"
#include "host/Time.h"

struct SDL_Renderer;

namespace host {

struct DriverOptions {
  bool headless = false;
  int width = 0;  // window or surface size in device pixels; 0: the design size fitted to the display
  int height = 0;
  int designWidth = 720;
  int designHeight = 1280;
  std::string title = "";
};

class Driver {
 public:
  // Nullptr with `error` when SDL cannot give us a screen.
  static std::unique_ptr<Driver> Create(const DriverOptions& options, std::string* error);
  virtual ~Driver() = default;

  virtual bool headless() const = 0;
  // Moves what happened since the last call into `input`; false when the player closed the window.
  virtual bool Poll(Input& input) = 0;
  virtual SDL_Renderer* renderer() const = 0;
  virtual Vec2 screenSize() const = 0;  // device pixels
  virtual void Present() = 0;
  virtual bool SaveScreenshot(const std::filesystem::path& file, std::string* error) = 0;
  virtual const Clock& clock() const = 0;
  // The frame time of the frame about to run.
  virtual float NextDeltaTime() = 0;
};

}  // namespace host
