/*
 * Looks up where characters stand and which picture shows their face. FromText builds the layout
 * table from JSON, and the Get methods then search its lists by family number. The CharacterCode
 * functions derive those numbers, and the face path, from a character code by its decimal digits.
 */
#include "vn/stage/CharacterConstants.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "host/json/Json.h"

namespace Farlane {

host::Vec2 CharacterConstants::GetFacePos(int family) const {
  auto it = std::find_if(m_ListOfFacePos.begin(), m_ListOfFacePos.end(),
                         [family](const CharacterPosData& d) { return d.m_Code == family; });
  // A family without an entry gets a zero offset.
  return it == m_ListOfFacePos.end() ? host::Vec2{} : it->m_Pos;
}

TalkCharPosData CharacterConstants::GetTalkCharPos(int family) const {
  auto it = std::find_if(m_ListOfTalkCharPos.begin(), m_ListOfTalkCharPos.end(),
                         [family](const TalkCharPosData& d) { return d.m_Code == family; });
  return it == m_ListOfTalkCharPos.end() ? TalkCharPosData{} : *it;
}

float CharacterConstants::GetTalkCharFilled(int family) const { return GetTalkCharPos(family).m_Filled; }

std::optional<CharacterConstants> CharacterConstants::FromText(std::string_view text, std::string_view source,
                                                               std::string* error) {
  host::json::Errors errors;
  CharacterConstants table;
  if (host::json::ReadText(text, table, &errors)) return table;
  if (error) {
    *error = fmt::format("character layout {}:", source);
    // Each problem is appended as " path: reason;", so one message lists them all, and the partly
    // filled table is dropped.
    for (std::size_t i = 0; i < errors.size(); ++i) *error += fmt::format(" {}: {};", errors[i].path, errors[i].reason);
  }
  return std::nullopt;
}

namespace CharacterCode {

namespace {
// The sign is removed first, so a minus is not counted as a digit.
int DigitCount(int code) { return static_cast<int>(std::to_string(std::abs(code)).size()); }
}  // namespace

int TalkBoxFamily(int code) { return std::to_string(std::abs(code)).front() - '0'; }

int FaceFamily(int code) {
  // Whatever the length, the last three digits are the costume.
  const int digits = DigitCount(code);
  // 3002 gives 3 and 12001 gives 12, whereas TalkBoxFamily gives 1 for 12001.
  return digits == 4 || digits == 5 ? std::abs(code) / 1000 : 0;
}

std::string FacePath(int code, int face) {
  int folder = code;
  // Only the folder is redirected: code 3002 with face 5 gives "CharacterFace/Char_3001/5".
  if (code == 3002) folder = 3001;
  if (code == 7002) folder = 7001;
  if (code == 4002) folder = 4001;
  return fmt::format("CharacterFace/Char_{}/{}", folder, face);
}

}  // namespace CharacterCode

}  // namespace Farlane
