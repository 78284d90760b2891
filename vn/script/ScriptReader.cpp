#include "vn/script/ScriptReader.h"

#include "vn/script/EpisodeFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "data/Enumerations.h"
#include "framework/LocalizationSettings.h"
#include "framework/ResourceManager.h"

namespace Farlane::ScriptReader {

namespace {

// Slashes may separate parts, but no part may be empty or a dot step, which keeps the path under
// the scripts folder: "Episode/ep_01" passes, while "/a", "a//b", "../a" and "a b" fail.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    // With no slash left, find gives npos and min cuts it to the name's length; start then becomes
    // size + 1, which ends the loop.
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    const bool plain = std::all_of(part.begin(), part.end(), [](char c) {
      // The cast matters because isalnum is undefined for negative char values, which bytes above
      // 127 can be.
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
    });
    if (!plain) return false;
    start = end + 1;
  }
  return true;
}

// Callers may pass null when they don't want the reason. The string is not cleared on success, so
// test the returned optional rather than the text.
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

namespace {
constexpr std::string_view kFALLBACK_LANGUAGE_KEY = "ENGLISH";
}  // namespace

std::string LanguageKey(SystemLanguage language) {
  std::string key(host::json::EnumName(language));
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return key;
}

std::string CurrentLanguageKey() { return LanguageKey(LocalizationSettings::Instance().GetCurrentLanguage()); }

std::string DescribeErrors(std::string_view source, const host::json::Errors& errors) {
  return fmt::format("{}: {}", source, errors.ToString());
}

std::optional<std::vector<VN_EPISODE_DATA>> ParseToEpisodeData(std::string_view text, std::string_view languageKey,
                                                               std::string_view source, std::string* error) {
  host::json::Errors errors;
  const std::optional<boost::json::value> document = host::json::Parse(text, &errors);
  if (!document) {
    SetError(error, DescribeErrors(source, errors));
    return std::nullopt;
  }
  std::string reason;
  const boost::json::array* found = EpisodeLines(*document, reason);
  if (!found) {
    SetError(error, fmt::format("{}: {}", source, reason));
    return std::nullopt;
  }
  const boost::json::array& elements = *found;
  std::vector<VN_EPISODE_DATA> lines;
  lines.reserve(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const boost::json::value& element = elements[i];
    if (!element.is_object()) {
      errors.Add(fmt::format("[{}]", i), "a line is not a JSON object");
      continue;
    }
    VN_EPISODE_DATA line;
    host::json::Errors lineErrors;
    host::json::Read(element, line, &lineErrors);
    for (const host::json::Error& e : lineErrors) errors.Add(fmt::format("[{}].{}", i, e.path), e.reason);
    // The text is only ever the current language's member, whatever else the object holds. The
    // story is written in Korean and English; a language the script does not carry reads the
    // English text rather than nothing.
    line.SCRIPT.TEXT.clear();
    const boost::json::value* script = element.get_object().if_contains("SCRIPT");
    if (script && script->is_object()) {
      std::string_view key = languageKey;
      const boost::json::value* member = script->get_object().if_contains(key);
      if (!member && key != kFALLBACK_LANGUAGE_KEY) {
        key = kFALLBACK_LANGUAGE_KEY;
        member = script->get_object().if_contains(key);
      }
      if (member) {
        if (member->is_string())
          line.SCRIPT.TEXT = std::string(member->get_string());
        else if (!member->is_null())
          errors.Add(fmt::format("[{}].SCRIPT.{}", i, key), "the text is not a string");
      }
    }
    lines.push_back(std::move(line));
  }
  if (!errors.empty()) {
    SetError(error, DescribeErrors(source, errors));
    return std::nullopt;
  }
  return lines;
}

std::optional<std::string> ReadScriptsText(kRESOURCE_PATH resourcePath, std::string_view name, std::string* error) {
  if (!IsPlainName(name)) {
    SetError(error, fmt::format("story content name '{}' is not a plain file name", name));
    return std::nullopt;
  }
  const std::string path = fmt::format("{}/{}", kSCRIPTS_FOLDER, name);
  const ResourceManager& resources = ResourceManager::Instance();
  std::optional<std::string> text = resourcePath == kRESOURCE_PATH::Local
                                        ? resources.LoadResourceText(path)
                                        : resources.LoadBundleText(kBUNDLE::Scripts, path, ".json");
  if (!text) SetError(error, fmt::format("{}: no such story content", path));
  return text;
}

std::optional<std::vector<DirectionSEQData>> LoadDirectionTable(kRESOURCE_PATH resourcePath, std::string* error) {
  const std::optional<std::string> text = ReadScriptsText(resourcePath, kDIRECTION_SEQ, error);
  // The reason was already written by ReadScriptsText, so adding another here would overwrite it.
  if (!text) return std::nullopt;
  return ParseTable<DirectionSEQData>(*text, fmt::format("{}/{}", kSCRIPTS_FOLDER, kDIRECTION_SEQ), error);
}

std::optional<std::vector<VN_SELECT_DATA>> LoadSelectTable(kRESOURCE_PATH resourcePath, std::string* error) {
  const std::optional<std::string> text = ReadScriptsText(resourcePath, kSELECT, error);
  if (!text) return std::nullopt;
  return ParseTable<VN_SELECT_DATA>(*text, fmt::format("{}/{}", kSCRIPTS_FOLDER, kSELECT), error);
}

std::optional<std::vector<VN_EPISODE_DATA>> LoadEpisode(kRESOURCE_PATH resourcePath, std::string_view directionFile,
                                                        std::string* error) {
  // Stricter than the check in ReadScriptsText, which must accept the slash of "Episode/": here
  // "a/b" is refused, so an episode sits directly in that folder.
  if (!IsPlainName(directionFile) || directionFile.find('/') != std::string_view::npos) {
    SetError(error, fmt::format("episode file name '{}' is not a plain file name", directionFile));
    return std::nullopt;
  }
  const std::string name = fmt::format("Episode/{}", directionFile);
  const std::optional<std::string> text = ReadScriptsText(resourcePath, name, error);
  if (!text) return std::nullopt;
  // The language is fixed at this point; lines already loaded keep their text after a language
  // change until the episode is loaded again.
  return ParseToEpisodeData(*text, CurrentLanguageKey(), fmt::format("{}/{}", kSCRIPTS_FOLDER, name), error);
}

}  // namespace Farlane::ScriptReader
