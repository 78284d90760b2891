#pragma once
// The frame fixture with a software canvas (so pictures load and have their pixel size), the
// shipped resources mounted under the test's own, and a stand-in script player whose auto mode
// and content source the test sets.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ui/Canvas.h"
#include "ui/Fonts.h"
#include "unit/framework/FrameFixture.h"
#include "vn/StageInterfaces.h"

namespace stagetest {

class FakePlayer : public Farlane::VNScriptPlayer {
 public:
  Farlane::kAUTO m_Auto = Farlane::kAUTO::None;
  Farlane::kRESOURCE_PATH m_ResourcePath = Farlane::kRESOURCE_PATH::Resource;

  Farlane::kAUTO Auto() const override { return m_Auto; }
  Farlane::kVN_STATE State() const override { return Farlane::kVN_STATE::Talk; }
  Farlane::kRESOURCE_PATH ResourcePath() const override { return m_ResourcePath; }
  bool IsReplay() const override { return false; }
  int GetCurrentIndex() const override { return 0; }
  std::string GetScript(int) const override { return {}; }
  bool MoveToSelect(int, int) override { return false; }
  void SetReplayIndex(int, int) override {}
  bool MoveToNext() override { return false; }
};

class StageFixture : public frametest::FrameFixture {
 protected:
  StageFixture() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    m_Surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
    m_Canvas = std::make_unique<ui::Canvas>(world, m_Renderer, host::Vec2{720, 1280});
    const std::filesystem::path share = std::getenv("GLIMMERHAVEN_SHARE");
    ui::Fonts::SetFontFile(share / "Fonts" / "NotoSansCJK-Regular.ttc");
    MountFolder(share / "resources");
    InitGame();
  }
  ~StageFixture() override {
    m_Canvas.reset();
    ui::Fonts::CloseAll();
    SDL_DestroyRenderer(m_Renderer);
    SDL_FreeSurface(m_Surface);
    SDL_Quit();
  }

  // A plain picture of the given size as a resource (any format the image loader knows).
  void PutPicture(const std::string& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 90, 255));
    std::string bytes(static_cast<std::size_t>(w * h * 4 + 1024), '\0');
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_SaveBMP_RW(s, rw, 0);
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    PutResource(path + ".png", bytes);
  }

  FakePlayer player;

 private:
  SDL_Surface* m_Surface = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  std::unique_ptr<ui::Canvas> m_Canvas;
};

}  // namespace stagetest
