#include "screens/character/CharacterRules.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace character {

bool IsCharacterOpen(int charCode, int endingCount, int directionIndex) {
  if (endingCount > 0) return true;
  switch (static_cast<kCHARACTER>(charCode)) {
    case kCHARACTER::Proy: return true;
    case kCHARACTER::Gon:
    case kCHARACTER::Aaron: return directionIndex > kEPISODE1;
    case kCHARACTER::Jang: return directionIndex > kEPISODE2;
  }
  return false;
}

int LockText(int charCode) {
  switch (static_cast<kCHARACTER>(charCode)) {
    case kCHARACTER::Gon: return 12315;
    case kCHARACTER::Jang: return 12317;
    case kCHARACTER::Aaron: return 12316;
    case kCHARACTER::Proy: break;
  }
  return 0;
}

int ThanksText(int charCode) {
  const auto c = static_cast<kCHARACTER>(charCode);
  if (c == kCHARACTER::Proy || c == kCHARACTER::Gon || c == kCHARACTER::Jang || c == kCHARACTER::Aaron)
    return 18601 + (charCode - static_cast<int>(kCHARACTER::Proy));
  return 0;
}

bool IsGiftFor(const GiftData& gift, int charCode) {
  return std::any_of(gift.TARGET.begin(), gift.TARGET.end(), [&](const CharCode& t) { return t.CHAR_CODE == charCode; });
}

std::optional<DirectionSEQData> FindGiftEpisode(const std::vector<DirectionSEQData>& giftEpisodes, const GiftData& gift,
                                                int charCode) {
  if (gift.TARGET.size() != 1) return std::nullopt;
  for (const DirectionSEQData& episode : giftEpisodes) {
    const std::string digits = std::to_string(episode.STRING_INDEX);
    if (digits.size() < 3 || digits[2] - '0' != charCode) continue;
    const auto item = std::find_if(episode.IF.begin(), episode.IF.end(),
                                   [](const If& c) { return c.NEED_TYPE == static_cast<int>(kIF_TYPE::Item); });
    if (item != episode.IF.end() && item->NEED_INDEX == gift.ITEM_CODE) return episode;
  }
  return std::nullopt;
}

std::optional<DirectionSEQData> FindSpecialEpisode(const std::vector<DirectionSEQData>& chapterEpisodes, int charCode,
                                                   Farlane::ConditionFacts facts) {
  facts.specialCharacter = charCode;
  const auto open = std::find_if(chapterEpisodes.begin(), chapterEpisodes.end(),
                                 [&](const DirectionSEQData& e) { return Farlane::CheckIFData(e.OR, e.IF, facts); });
  if (open == chapterEpisodes.end()) return std::nullopt;
  return *open;
}

bool IsWebAddress(std::string_view url) {
  const auto hasScheme = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return hasScheme("https://") || hasScheme("http://");
}

std::vector<kACHIEVE> GiftAchievements(int giftCount) {
  std::vector<kACHIEVE> reached;
  if (giftCount <= 0) return reached;
  reached.push_back(kACHIEVE::Gift1);
  if (giftCount >= 10) reached.push_back(kACHIEVE::Gift10);
  if (giftCount >= 30) reached.push_back(kACHIEVE::Gift30);
  if (giftCount >= 100) reached.push_back(kACHIEVE::Gift100);
  return reached;
}

}  // namespace character
