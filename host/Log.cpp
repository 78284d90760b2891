#include "host/Log.h"

#include <array>
#include <memory>
#include <optional>

#include <spdlog/sinks/stdout_color_sinks.h>

namespace host::log {
namespace {

constexpr const char* kPattern = "%H:%M:%S.%e %^%L%$ %v";

// Matches exactly, so "WARN" and "warning" are both unknown.
std::optional<spdlog::level::level_enum> LevelFromName(std::string_view name) {
  struct Named {
    std::string_view name;
    spdlog::level::level_enum level;
  };
  static constexpr std::array<Named, 6> kLevels{{
      {"trace", spdlog::level::trace},
      {"debug", spdlog::level::debug},
      {"info", spdlog::level::info},
      {"warn", spdlog::level::warn},
      {"error", spdlog::level::err},
      {"off", spdlog::level::off},
  }};
  for (const auto& l : kLevels)
    if (l.name == name) return l.level;
  return std::nullopt;
}

}  // namespace

spdlog::logger& Logger() {
  static const std::shared_ptr<spdlog::logger> logger = [] {
    auto created = std::make_shared<spdlog::logger>("host", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    created->set_pattern(kPattern);
    created->set_level(spdlog::level::info);
    return created;
  }();
  return *logger;
}

void Init(std::string_view level) {
  if (!SetLevel(level)) {
    // Back to info before warning, since a logger set to error or off would swallow the message.
    Logger().set_level(spdlog::level::info);
    Warn("unknown log level '{}'; using info (trace, debug, info, warn, error or off)", level);
  }
}

bool SetLevel(std::string_view level) {
  const auto parsed = LevelFromName(level);
  if (!parsed) return false;
  Logger().set_level(*parsed);
  return true;
}

std::string Redact(std::string_view secret) {
  constexpr std::size_t kShown = 4;
  constexpr std::size_t kShortest = 9;
  std::size_t shown = secret.size() >= kShortest ? kShown : 0;
  // Never cut a UTF-8 sequence in two.
  while (shown > 0 && shown < secret.size() && (static_cast<unsigned char>(secret[shown]) & 0xC0) == 0x80) --shown;
  return fmt::format("{}…({})", secret.substr(0, shown), secret.size());
}

}  // namespace host::log
