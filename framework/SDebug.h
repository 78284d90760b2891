#pragma once
// The game's logging front: lines go to the host log.
#include <string_view>

#include "host/Log.h"

namespace Farlane {

struct SDebug {
#ifdef NDEBUG
  static constexpr bool isDebugBuild = false;
#else
  static constexpr bool isDebugBuild = true;
#endif
  static void Log(std::string_view message) { host::log::Info("{}", message); }
  static void LogWarning(std::string_view message) { host::log::Warn("{}", message); }
  static void LogError(std::string_view message) { host::log::Error("{}", message); }
  template <class... A>
  static void LogFormat(fmt::format_string<A...> format, A&&... args) {
    host::log::Info(format, std::forward<A>(args)...);
  }
  // Reports a broken expectation as an error line; the game goes on.
  static bool Assert(std::string_view message, bool condition) {
    if (!condition) host::log::Error("assertion failed: {}", message);
    return condition;
  }
};

}  // namespace Farlane
