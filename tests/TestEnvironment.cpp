// Part of every unit test program: no display and no sound card are needed, and the tests find
// the build's data folder. Set before main, so every test sees them; values set by the caller win.
#include <cstdlib>

namespace {
const bool g_Set = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("GLIMMERHAVEN_SHARE", GLIMMERHAVEN_TEST_SHARE, 0);
  return true;
}();
}  // namespace
