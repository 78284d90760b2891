#include "platform/PlatformSettings.h"

#include <optional>

#include "host/Files.h"
#include "host/Resources.h"

namespace {

std::optional<boost::json::object>& TestOverride() {
  // No value means no test override. An empty object is still an override: it hides the file while
  // naming no section.
  static std::optional<boost::json::object> sections;
  return sections;
}

boost::json::object ReadObject(const std::optional<std::string>& text, const std::string& where) {
  if (!text) return {};
  host::json::Errors errors;
  const std::optional<boost::json::value> value = host::json::Parse(*text, &errors);
  if (!value || !value->is_object()) {
    host::log::Warn("{}: not a JSON object ({}); its settings are ignored", where, errors.ToString());
    return {};
  }
  return value->as_object();
}

boost::json::object OverrideSections() {
  if (TestOverride()) return *TestOverride();
  const std::filesystem::path path = host::Files::PersistentDir() / "platform_settings.json";
  std::error_code ec;
  if (host::Files::PersistentDir().empty() || !std::filesystem::exists(path, ec)) return {};
  std::string error;
  return ReadObject(host::Files::ReadFile(path, &error), path.string());
}

}  // namespace

boost::json::object PlatformSettings::Raw(std::string_view section) {
  const boost::json::object overrides = OverrideSections();
  if (const boost::json::value* v = overrides.if_contains(section); v && v->is_object()) return v->as_object();
  // The built-in copy is parsed once and kept by the resource cache.
  if (!host::Resources::Main().FindFile("PlatformSettings")) return {};
  std::string error;
  const boost::json::value* builtIn = host::Resources::Main().LoadJson("PlatformSettings", &error);
  if (!builtIn || !builtIn->is_object()) {
    host::log::Warn("resource PlatformSettings: not a JSON object ({}); its settings are ignored", error);
    return {};
  }
  if (const boost::json::value* v = builtIn->as_object().if_contains(section); v && v->is_object()) return v->as_object();
  return {};
}

void PlatformSettings::OverrideForTests(boost::json::object sections) { TestOverride() = std::move(sections); }
void PlatformSettings::ClearOverrideForTests() { TestOverride().reset(); }
