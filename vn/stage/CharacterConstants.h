#pragma once
// The stage layout of characters: body positions, face offsets by character family and the
// placement of the cropped portrait inside the talk box. Content, read from a data asset.
#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Math.h"

namespace Farlane {

struct CharacterPosData {
  int m_Code = 0;
  host::Vec2 m_Pos;
};
BOOST_DESCRIBE_STRUCT(CharacterPosData, (), (m_Code, m_Pos))

struct TalkCharPosData {
  int m_Code = 0;
  host::Vec2 m_Pos;
  host::Vec2 m_Size;
  float m_Filled = 0;
};
BOOST_DESCRIBE_STRUCT(TalkCharPosData, (), (m_Code, m_Pos, m_Size, m_Filled))

struct CharacterConstants {
  host::Vec2 m_TalkCharScale{1, 1};
  host::Vec2 m_CenterPos;
  host::Vec2 m_LeftPos;
  host::Vec2 m_RightPos;
  std::vector<CharacterPosData> m_ListOfFacePos;
  std::vector<TalkCharPosData> m_ListOfTalkCharPos;

  // Look-ups take the first entry of the family.
  host::Vec2 GetFacePos(int family) const;
  float GetTalkCharFilled(int family) const;
  // A family without an entry has no placement: the default (at (0, 0), uncropped).
  TalkCharPosData GetTalkCharPos(int family) const;

  // The table from its JSON text; nullopt with the reason, naming `source`, when it is malformed.
  static std::optional<CharacterConstants> FromText(std::string_view text, std::string_view source, std::string* error);
};
BOOST_DESCRIBE_STRUCT(CharacterConstants, (),
                      (m_TalkCharScale, m_CenterPos, m_LeftPos, m_RightPos, m_ListOfFacePos, m_ListOfTalkCharPos))

// Character codes: 4 or 5 decimal digits whose leading digits name the family.
namespace CharacterCode {
// The talk-box family is always the first digit.
int TalkBoxFamily(int code);
// The face family: the first digit of a 4-digit code, the first two of a 5-digit code, else 0.
int FaceFamily(int code);
// "CharacterFace/Char_<code>/<face>", with the costumes that share another costume's faces.
std::string FacePath(int code, int face);
}  // namespace CharacterCode

}  // namespace Farlane
