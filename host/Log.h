#pragma once
// Logging for the host and the game: one process-wide logger writing short lines
// (time, level, message) to stderr. Usable before Init, at info level.
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace host::log {

// Sets the level from its name (trace, debug, info, warn, error, off); an unknown name keeps
// info and says so.
void Init(std::string_view level);
// False, and nothing changes, for an unknown level name.
bool SetLevel(std::string_view level);

spdlog::logger& Logger();

template <class... A>
void Debug(fmt::format_string<A...> format, A&&... args) {
  Logger().debug(format, std::forward<A>(args)...);
}
template <class... A>
void Info(fmt::format_string<A...> format, A&&... args) {
  Logger().info(format, std::forward<A>(args)...);
}
template <class... A>
void Warn(fmt::format_string<A...> format, A&&... args) {
  Logger().warn(format, std::forward<A>(args)...);
}
template <class... A>
void Error(fmt::format_string<A...> format, A&&... args) {
  Logger().error(format, std::forward<A>(args)...);
}

// A form of a token or other secret that is safe to log: its first four characters and its
// length ("eyJh…(812)"). Secrets of eight characters or fewer show only their length, so a log
// never holds half of a short secret.
std::string Redact(std::string_view secret);

}  // namespace host::log
