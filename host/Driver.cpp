#include "host/Driver.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "host/Device.h"
#include "host/Log.h"

namespace host {

namespace {

bool SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string* error) {
  int w = 0, h = 0;
  // The output size is in pixels and can differ from the window size on high-density displays.
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  // Same pixel format as the read below, so the rows are copied without conversion; the surface's
  // own pitch covers any row padding.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    if (error) *error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch) == 0;
  if (ok) {
    std::error_code ec;
    // A failure here is not reported by itself: ec is ignored, and the save that follows fails and
    // supplies the error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
  }
  if (!ok && error) *error = SDL_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

void ReadEvents(Input& input, bool& quit) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit = true; break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) input.PressPointer({float(e.button.x), float(e.button.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) input.ReleasePointer({float(e.button.x), float(e.button.y)});
        break;
      case SDL_MOUSEMOTION: input.MovePointer({float(e.motion.x), float(e.motion.y)}); break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_BACKSPACE) input.Erase();  // held down, it repeats
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) input.backDown = true;
        if (e.key.keysym.sym == SDLK_RIGHT) input.rightDown = true;
        break;
      case SDL_TEXTINPUT: input.AppendText(e.text.text); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.focusChanges.push_back(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.focusChanges.push_back(false);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Device::SetScreen(e.window.data1, e.window.data2);
        break;
      default: break;
    }
  }
}

class WindowDriver final : public Driver {
 public:
  // Also runs after an Init that stopped halfway, hence the null checks. The renderer goes before
  // the window it draws to, and SDL itself shuts down last.
  ~WindowDriver() override {
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Window) SDL_DestroyWindow(m_Window);
    SDL_Quit();
  }

  bool Init(const DriverOptions& o, std::string* error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail(error);
    int w = o.width, h = o.height;
    // If either side is missing, both are replaced by the design size, so a lone width or height
    // has no effect.
    if (w <= 0 || h <= 0) FitToDisplay(o, w, h);
    m_Window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    if (!m_Window) return Fail(error);
    m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to software drawing when no accelerated renderer with vsync can be made; only
    // failure of both ends Init.
    if (!m_Renderer) m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_Renderer) return Fail(error);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    Device::SetScreen(w, h);
    // Starts the frame interval here, so the first delta time does not include the time spent on
    // SDL setup.
    m_LastFrame = m_Clock.Now();
    return true;
  }

  bool headless() const override { return false; }
  bool Poll(Input& input) override {
    bool quit = false;
    ReadEvents(input, quit);
    return !quit;
  }
  SDL_Renderer* renderer() const override { return m_Renderer; }
  Vec2 screenSize() const override {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    return {float(w), float(h)};
  }
  void Present() override {
    SDL_RenderPresent(m_Renderer);
    if (const int fps = Device::TargetFrameRate(); fps > 0) {
      // Vsync usually paces us; this keeps a software renderer from spinning.
      const double budget = 1.0 / fps, spent = m_Clock.Now() - m_LastFrame;
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
    }
  }
  bool SaveScreenshot(const std::filesystem::path& file, std::string* error) override {
    return SaveRendererPng(m_Renderer, file, error);
  }
  const Clock& clock() const override { return m_Clock; }
  float NextDeltaTime() override {
    const double now = m_Clock.Now();
    // The lower limit keeps time from running backwards, and a 2 second stall is passed on as 0.1
    // seconds.
    const double dt = std::clamp(now - m_LastFrame, 0.0, 0.1);  // a stall never jumps timers far
    m_LastFrame = now;
    return static_cast<float>(dt);
  }

 private:
  // Scales both sides by one factor to keep the proportions. A 720 by 1280 design on a display
  // with 1000 usable rows gets a factor of about 0.742 and becomes 534 by 950. If the bounds
  // cannot be read, the design size stays.
  static void FitToDisplay(const DriverOptions& o, int& w, int& h) {
    w = o.designWidth;
    h = o.designHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < h) {
      const double s = double(usable.h) * 0.95 / h;
      w = static_cast<int>(w * s);
      h = static_cast<int>(h * s);
    }
  }
  static bool Fail(std::string* error) {
    if (error) *error = SDL_GetError();
    return false;
  }

  SDL_Window* m_Window = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  SteadyClock m_Clock;
  double m_LastFrame = 0;
};

class HeadlessDriver final : public Driver {
 public:
  ~HeadlessDriver() override {
    // The software renderer draws into the surface's memory, so it must be destroyed first.
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Surface) SDL_FreeSurface(m_Surface);
    SDL_Quit();
  }

  bool Init(const DriverOptions& o, std::string* error) {
    // SDL reads these hints while initialising, so they have to be set before SDL_Init.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail(error);
    // Unlike in the window driver, each side falls back to the design size separately.
    const int w = o.width > 0 ? o.width : o.designWidth, h = o.height > 0 ? o.height : o.designHeight;
    m_Surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_Surface) return Fail(error);
    m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
    if (!m_Renderer) return Fail(error);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    Device::SetScreen(w, h);
    return true;
  }

  bool headless() const override { return true; }
  bool Poll(Input& input) override {
    bool quit = false;
    ReadEvents(input, quit);  // the automation script feeds pointer and keys as events
    return !quit;
  }
  SDL_Renderer* renderer() const override { return m_Renderer; }
  Vec2 screenSize() const override { return {float(m_Surface->w), float(m_Surface->h)}; }
  void Present() override { SDL_RenderPresent(m_Renderer); }
  bool SaveScreenshot(const std::filesystem::path& file, std::string* error) override {
    return SaveRendererPng(m_Renderer, file, error);
  }
  const Clock& clock() const override { return m_Clock; }
  float NextDeltaTime() override {
    // Each call advances the clock by exactly one step whatever the real time, so 60 calls make
    // one second and timing does not depend on machine speed.
    m_Clock.Advance(kStep);
    return static_cast<float>(kStep);
  }

 private:
  static constexpr double kStep = 1.0 / 60.0;
  static bool Fail(std::string* error) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_Surface* m_Surface = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  VirtualClock m_Clock;
};

}  // namespace

std::unique_ptr<Driver> Driver::Create(const DriverOptions& options, std::string* error) {
  if (options.headless) {
    auto d = std::make_unique<HeadlessDriver>();
    // Dropping the driver here runs its destructor, which releases whatever Init had made. The
    // error text was already copied into the caller's string, so shutting SDL down does not lose
    // it.
    if (!d->Init(options, error)) return nullptr;
    return d;
  }
  auto d = std::make_unique<WindowDriver>();
  if (!d->Init(options, error)) return nullptr;
  return d;
}

}  // namespace host
