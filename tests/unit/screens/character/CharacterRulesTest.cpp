// The rules the character screens go by: which rooms the story has opened, the texts a
// character answers with, which gift episode a gift starts, which special episode the dialog
// offers, which addresses may be opened and which gift achievements a count reaches.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screens/character/CharacterRules.h"

namespace {

using namespace character;

TEST(CharacterRules, RoomsOpenWithTheStoryAndAllAtOnceAfterAnEnding) {
  struct Case {
    const char* what;
    int endingCount, directionIndex;
    bool proy, gon, jang, aaron;
  };
  const Case cases[] = {
      {"the prologue", 0, kPROLOG, true, false, false, false},
      {"the first episode", 0, kEPISODE1, true, false, false, false},
      {"the second episode", 0, kEPISODE2, true, true, false, true},
      {"the third episode", 0, 1003, true, true, true, true},
      {"an ending cleared", 1, kPROLOG, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsCharacterOpen(2, c.endingCount, c.directionIndex), c.proy);
    EXPECT_EQ(IsCharacterOpen(3, c.endingCount, c.directionIndex), c.gon);
    EXPECT_EQ(IsCharacterOpen(4, c.endingCount, c.directionIndex), c.jang);
    EXPECT_EQ(IsCharacterOpen(5, c.endingCount, c.directionIndex), c.aaron);
  }
  EXPECT_FALSE(IsCharacterOpen(1, 0, 1003)) << "the player's own code is no room";
}

TEST(CharacterRules, EachCharacterAnswersWithItsOwnTexts) {
  struct Case {
    int charCode, lock, thanks, greeting0, critical, criticalBought, special, favorHint, review;
  };
  // The lock texts are not in character order: that is how the text table has them.
  const Case cases[] = {
      {2, 0, 18601, 41200, 18203, 18204, 18202, 18802, 10019},
      {3, 12315, 18602, 41300, 18303, 18304, 18302, 18803, 10020},
      {4, 12317, 18603, 41400, 18403, 18404, 18402, 18804, 10021},
      {5, 12316, 18604, 41500, 18503, 18504, 18502, 18805, 10022},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charCode);
    EXPECT_EQ(LockText(c.charCode), c.lock);
    EXPECT_EQ(ThanksText(c.charCode), c.thanks);
    EXPECT_EQ(GreetingText(c.charCode, 0), c.greeting0);
    EXPECT_EQ(GreetingText(c.charCode, 4), c.greeting0 + 4);
    EXPECT_EQ(CriticalText(c.charCode, false), c.critical);
    EXPECT_EQ(CriticalText(c.charCode, true), c.criticalBought);
    EXPECT_EQ(SpecialText(c.charCode), c.special);
    EXPECT_EQ(FavorHintText(c.charCode), c.favorHint);
    EXPECT_EQ(ReviewText(c.charCode), c.review);
  }
  EXPECT_EQ(ThanksText(6), 0) << "an unknown code leaves the bubble as it is";
}

DirectionSEQData Episode(int index, int stringIndex, std::vector<If> conditions) {
  DirectionSEQData e;
  e.INDEX = index;
  e.STRING_INDEX = stringIndex;
  e.TYPE = static_cast<int>(kEPISODE::GIFT);
  e.IF = std::move(conditions);
  return e;
}

If Need(kIF_TYPE type, int index, int qty = 1) { return If{static_cast<int>(type), index, qty}; }

GiftData Gift(int itemCode, std::vector<int> targets) {
  GiftData g;
  g.ITEM_CODE = itemCode;
  g.FAVOR = 8;
  for (int t : targets) g.TARGET.push_back(CharCode{t});
  return g;
}

TEST(CharacterRules, ASingleTargetGiftStartsTheCharactersEpisodeThatAsksForIt) {
  const std::vector<DirectionSEQData> episodes = {
      Episode(6301, 16311, {Need(kIF_TYPE::Item, 603)}),                                // Gon's
      Episode(6202, 16212, {Need(kIF_TYPE::Favor, 2, 10), Need(kIF_TYPE::Item, 603)}),  // the Item condition second
      Episode(6201, 16211, {Need(kIF_TYPE::Item, 603)}),
      Episode(6203, 16213, {Need(kIF_TYPE::Item, 603)}),
  };
  struct Case {
    const char* what;
    GiftData gift;
    int charCode;
    std::optional<int> episode;
  };
  const Case cases[] = {
      {"Proy's gift: the first of her episodes whose Item condition names it", Gift(603, {2}), 2, 6202},
      {"another character's episodes do not count", Gift(603, {3}), 3, 6301},
      {"a gift for several characters plays no episode", Gift(603, {2, 3}), 2, std::nullopt},
      {"no episode asks for this gift", Gift(604, {2}), 2, std::nullopt},
      {"a gift without targets", Gift(603, {}), 2, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<DirectionSEQData> found = FindGiftEpisode(episodes, c.gift, c.charCode);
    ASSERT_EQ(found.has_value(), c.episode.has_value());
    if (found) {
      EXPECT_EQ(found->INDEX, *c.episode);
    }
  }
  EXPECT_FALSE(FindGiftEpisode({Episode(6201, 16, {Need(kIF_TYPE::Item, 603)})}, Gift(603, {2}), 2))
      << "a text number too short to name a character";
}

TEST(CharacterRules, TheSpecialOfferIsTheChaptersEpisodeOfTheCharacterTouchedOrNothing) {
  const auto special = [](int index, int charCode) {
    DirectionSEQData e;
    e.INDEX = index;
    e.TYPE = static_cast<int>(kEPISODE::SPECIAL);
    e.IF = {Need(kIF_TYPE::Character, charCode, 0)};
    return e;
  };
  const std::vector<DirectionSEQData> chapter = {special(2201, 2), special(2301, 3), special(2501, 5)};
  struct Case {
    int charCode;
    std::optional<int> episode;
  };
  for (const Case& c : {Case{2, 2201}, Case{3, 2301}, Case{5, 2501}, Case{4, std::nullopt}}) {
    SCOPED_TRACE(c.charCode);
    const std::optional<DirectionSEQData> found = FindSpecialEpisode(chapter, c.charCode, {});
    ASSERT_EQ(found.has_value(), c.episode.has_value());
    if (found) {
      EXPECT_EQ(found->INDEX, *c.episode);
    }
  }
  EXPECT_FALSE(FindSpecialEpisode({}, 2, {})) << "a chapter without episodes offers nothing";
}

TEST(CharacterRules, OnlyWebPagesAreOpenedFromTheServersStoreAddress) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://store.example/app/glimmerhaven", true},
      {"http://store.example/app", true},
      {"HTTPS://store.example/app", true},
      {"mailto:support@example.com", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"market://details?id=app", false},
      {"https://", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.opened) << c.url;
}

TEST(CharacterRules, GiftAchievementsFollowTheGiftCount) {
  using V = std::vector<kACHIEVE>;
  struct Case {
    int count;
    V reached;
  };
  const Case cases[] = {
      {-1, {}},
      {0, {}},
      {1, {kACHIEVE::Gift1}},
      {9, {kACHIEVE::Gift1}},
      {10, {kACHIEVE::Gift1, kACHIEVE::Gift10}},
      {30, {kACHIEVE::Gift1, kACHIEVE::Gift10, kACHIEVE::Gift30}},
      {99, {kACHIEVE::Gift1, kACHIEVE::Gift10, kACHIEVE::Gift30}},
      {100, {kACHIEVE::Gift1, kACHIEVE::Gift10, kACHIEVE::Gift30, kACHIEVE::Gift100}},
  };
  for (const Case& c : cases) EXPECT_EQ(GiftAchievements(c.count), c.reached) << c.count;
}

}  // namespace
