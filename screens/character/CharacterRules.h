#pragma once
// The rules of the character screens that depend only on the player's document and the tables:
// which rooms are open, how full a gauge is, which text a character answers with, which gift
// episode a gift starts and which gift achievements a count reaches. The screens ask these, so
// the rules read in one place and are tested without a screen.
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "data/Enumerations.h"
#include "data/TableData.h"
#include "data/UserData.h"
#include "vn/script/Conditions.h"
#include "vn/script/ScriptRecords.h"

namespace character {

// The love-interest characters, in the order of the hotel's rooms.
constexpr std::array<int, 4> kCHARACTERS = {static_cast<int>(kCHARACTER::Proy), static_cast<int>(kCHARACTER::Gon),
                                            static_cast<int>(kCHARACTER::Jang), static_cast<int>(kCHARACTER::Aaron)};

// Story points that open the rooms: the prologue, the first and the second episode.
constexpr int kPROLOG = 1000;
constexpr int kEPISODE1 = 1001;
constexpr int kEPISODE2 = 1002;

// A room is open for everyone who cleared an ending; otherwise Proy's always is, Gon's and
// Aaron's after the first episode and Jang's after the second. Any other code stays closed.
bool IsCharacterOpen(int charCode, int endingCount, int directionIndex);

// The toast of a closed room (the numbers are not in character order); 0 for Proy or others.
int LockText(int charCode);

// Greeting r (0..4) of the character pop-up: "41", the code, r in two digits.
constexpr int GreetingText(int charCode, int r) { return 41000 + charCode * 100 + r; }
// Thanks after a gift; 0 for a code that has none.
int ThanksText(int charCode);
// The critical offer: without the clothes bought (…03) or with them (…04).
constexpr int CriticalText(int charCode, bool purchased) { return 18000 + charCode * 100 + (purchased ? 4 : 3); }
constexpr int SpecialText(int charCode) { return 18002 + charCode * 100; }
constexpr int FavorHintText(int charCode) { return 18800 + charCode; }
constexpr int ReviewText(int charCode) { return 10017 + charCode; }

// Whether the gift's targets hold the character.
bool IsGiftFor(const GiftData& gift, int charCode);

// The gift episode a single-target gift starts for the character: among the GIFT episodes
// whose text number has the character as its third digit, the first whose first Item
// condition names the gift. None for a gift with more or fewer targets.
std::optional<DirectionSEQData> FindGiftEpisode(const std::vector<DirectionSEQData>& giftEpisodes, const GiftData& gift,
                                                int charCode);

// The special episode the dialog offers for the character touched in special mode: the first of
// the chapter's episodes whose conditions hold with that character chosen. None when no
// condition holds; the dialog then offers nothing.
std::optional<DirectionSEQData> FindSpecialEpisode(const std::vector<DirectionSEQData>& chapterEpisodes, int charCode,
                                                   Farlane::ConditionFacts facts);

// Only a web page (http or https) may be opened from an address the server sends.
bool IsWebAddress(std::string_view url);

// The gift achievements reached by `giftCount` gifts given, in order.
std::vector<kACHIEVE> GiftAchievements(int giftCount);

}  // namespace character
