#include "screens/profile/ProfileRules.h"

#include <algorithm>
#include <boost/describe/enum.hpp>
#include <boost/mp11/algorithm.hpp>
#include <string>

#include "data/Enumerations.h"

namespace profile {

namespace {

std::vector<int> CharacterCodes() {
  std::vector<int> codes;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<kCHARACTER>>(
      [&](auto d) { codes.push_back(static_cast<int>(d.value)); });
  return codes;
}

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

}  // namespace

bool IsProfileOpen(int charCode, const PlayerEpisodeData& progress) {
  if (!progress.CLEAR_ENDINGS.empty()) return true;
  switch (static_cast<kCHARACTER>(charCode)) {
    case kCHARACTER::Proy: return true;
    case kCHARACTER::Gon:
    case kCHARACTER::Aaron: return progress.DIRECTION_INDEX > kEPISODE1;
    case kCHARACTER::Jang: return progress.DIRECTION_INDEX > kEPISODE2;
  }
  return false;
}

std::vector<int> OpenCharacters(const PlayerEpisodeData& progress) {
  std::vector<int> open;
  for (int code : CharacterCodes())
    if (IsProfileOpen(code, progress)) open.push_back(code);
  return open;
}

int GetCharacterIndex(int charCode) {
  const std::vector<int> codes = CharacterCodes();
  const auto found = std::find(codes.begin(), codes.end(), charCode);
  const int position = found == codes.end() ? -1 : static_cast<int>(found - codes.begin());
  return position + codes.front() - 1;
}

const DirectionSEQData* FindMemoryEpisode(const std::vector<DirectionSEQData>& memories, int charCode, int n) {
  const std::string wanted = std::to_string(charCode) + "0" + std::to_string(n);
  for (const DirectionSEQData& episode : memories) {
    const std::string number = std::to_string(episode.STRING_INDEX);
    if (number.size() > 2 && number.substr(2) == wanted) return &episode;
  }
  return nullptr;
}

const DirectionSEQData* FindEndingEpisode(const std::vector<DirectionSEQData>& endings, int charCode) {
  for (const DirectionSEQData& episode : endings)
    if (std::any_of(episode.IF.begin(), episode.IF.end(), [&](const If& c) { return c.NEED_INDEX == charCode; })) return &episode;
  return nullptr;
}

MemorySlot MemoryFor(int charCode, int n, const std::vector<DirectionSEQData>& memories,
                     const std::vector<DirectionSEQData>& endings, const PlayerEpisodeData& progress) {
  MemorySlot slot;
  if (const DirectionSEQData* found = FindMemoryEpisode(memories, charCode, n)) slot.episode = *found;
  slot.active = slot.episode && slot.episode->ACTIVE != 0;
  if (!slot.active) return slot;
  const DirectionSEQData* ending = FindEndingEpisode(endings, charCode);
  if (!ending || !Contains(progress.CLEAR_ENDINGS, ending->INDEX)) {
    slot.touch = kMEMORY_TOUCH::EndingFirst;
    return slot;
  }
  const bool bought = Contains(progress.PURCHASE_EPIOSDE, slot.episode->INDEX);
  slot.look = bought ? kMEMORY_LOOK::Ok : kMEMORY_LOOK::Pay;
  slot.touch = bought ? kMEMORY_TOUCH::Play : kMEMORY_TOUCH::Buy;
  return slot;
}

}  // namespace profile
