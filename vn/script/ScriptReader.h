#pragma once
// Reading the story content: episode scripts (one text member per language in each line's
// "SCRIPT" object), the episode table and the choice table, from the built-in resources or the
// Scripts bundle. Malformed content is refused whole with the reason, naming the file and the
// place in it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Language.h"
#include "host/json/Json.h"
#include "vn/StageInterfaces.h"
#include "vn/script/ScriptRecords.h"

namespace Farlane::ScriptReader {

inline constexpr std::string_view kSCRIPTS_FOLDER = "Scripts";
inline constexpr std::string_view kDIRECTION_SEQ = "DIRECTION_SEQ";
inline constexpr std::string_view kSELECT = "SELECT";

// The member that holds a line's text: the language's name in capitals ("KOREAN").
std::string LanguageKey(SystemLanguage language);
std::string CurrentLanguageKey();

// The lines of a script in file order; a line whose "SCRIPT" lacks `languageKey` has an empty text.
std::optional<std::vector<VN_EPISODE_DATA>> ParseToEpisodeData(std::string_view text, std::string_view languageKey,
                                                               std::string_view source, std::string* error);

// "source: where: what" for every problem of a read.
std::string DescribeErrors(std::string_view source, const host::json::Errors& errors);

// A table file: a JSON array of rows, read by field name.
template <class T>
std::optional<std::vector<T>> ParseTable(std::string_view text, std::string_view source, std::string* error) {
  host::json::Errors errors;
  const std::optional<boost::json::value> document = host::json::Parse(text, &errors);
  if (document && !document->is_array()) errors.Add("", "the table is not a JSON array");
  std::vector<T> rows;
  if (errors.empty()) host::json::Read(*document, rows, &errors);
  if (!errors.empty()) {
    if (error) *error = DescribeErrors(source, errors);
    return std::nullopt;
  }
  return rows;
}

// The text of "Scripts/<name>": without extension from the built-in resources in Local mode,
// else with ".json" from the Scripts bundle. Names must be plain file names ([A-Za-z0-9_.-]+,
// sub-folders separated by '/', no "..").
std::optional<std::string> ReadScriptsText(kRESOURCE_PATH resourcePath, std::string_view name, std::string* error);

std::optional<std::vector<DirectionSEQData>> LoadDirectionTable(kRESOURCE_PATH resourcePath, std::string* error);
std::optional<std::vector<VN_SELECT_DATA>> LoadSelectTable(kRESOURCE_PATH resourcePath, std::string* error);
// "Scripts/Episode/" + directionFile, read in the current language.
std::optional<std::vector<VN_EPISODE_DATA>> LoadEpisode(kRESOURCE_PATH resourcePath, std::string_view directionFile,
                                                        std::string* error);

}  // namespace Farlane::ScriptReader
