#include "framework/UtilManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/Device.h"
#include "unit/framework/FrameFixture.h"

namespace {

using Farlane::UtilManager;
using testing::ElementsAre;

// Undoes %XX escapes, so a link can be compared with the text it carries.
std::string Unescape(std::string_view escaped) {
  std::string out;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    // A percent sign without two characters after it is copied as it stands, so substr and stoi do
    // not meet a cut-off escape.
    if (escaped[i] == '%' && i + 2 < escaped.size()) {
      out += static_cast<char>(std::stoi(std::string(escaped.substr(i + 1, 2)), nullptr, 16));
      // Steps over the two digits; the loop's own increment then moves on to the next character.
      i += 2;
    } else {
      out += escaped[i];
    }
  }
  return out;
}

// Hex digits of %XX escapes in lower case; the rest as it is.
std::string LowerHex(std::string text) {
  // Adding to i, instead of taking 2 from the size, keeps texts shorter than two characters from
  // wrapping the unsigned value. The cast to unsigned char is needed because tolower is undefined
  // for negative values.
  for (std::size_t i = 0; i + 2 < text.size(); ++i)
    if (text[i] == '%')
      for (std::size_t k = i + 1; k <= i + 2; ++k) text[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
  return text;
}

// The first cell lies half the span between the first and last centres away from zero. Three cells
// of 100 span 200, so X starts at -100; four of 50 span 150, so Y starts at 75. X begins on the
// negative side and Y on the positive one.
TEST(UtilLayout, FirstCellPositionsCentreTheRowOnZero) {
  EXPECT_FLOAT_EQ(UtilManager::GetFirstObjectPositionX(100, 3), -100);
  EXPECT_FLOAT_EQ(UtilManager::GetFirstObjectPositionX(90, 1), 0);
  EXPECT_FLOAT_EQ(UtilManager::GetFirstObjectPositionX(30, 2), -15);
  EXPECT_FLOAT_EQ(UtilManager::GetFirstObjectPositionY(50, 4), 75);
  EXPECT_FLOAT_EQ(UtilManager::GetFirstObjectPositionY(40, 1), 0);
}

TEST(UtilLayout, ASizeIsShrunkToFitOnlyWhenItDoesNotFit) {
  struct Case {
    float maxW, maxH, w, h;
    host::Vec2 expected;
  };
  const std::vector<Case> cases = {
      {100, 100, 200, 50, {100, 25}},    {100, 100, 80, 60, {80, 60}},  {100, 100, 100, 100, {100, 100}},
      {100, 100, 50, 400, {12.5f, 100}}, {100, 50, 300, 300, {50, 50}},
  };
  for (const Case& c : cases) {
    const host::Vec2 fitted = UtilManager::FixedToMaxSize(c.maxW, c.maxH, c.w, c.h);
    EXPECT_FLOAT_EQ(fitted.x, c.expected.x) << c.w << " x " << c.h;
    EXPECT_FLOAT_EQ(fitted.y, c.expected.y) << c.w << " x " << c.h;
  }
}

TEST(UtilTime, APeriodIsOpenStrictlyBetweenItsBoundsOrAlwaysWhenItHasNone) {
  struct Case {
    std::int64_t start, now, end;
    bool valid;
  };
  const std::vector<Case> cases = {
      {0, 5'000, 0, true},          {0, -1, 0, true},
      {0, 5'000, 9'000, false},     {1'000, 5'000, 0, false},
      {1'000, 5'000, 9'000, true},  {1'000, 1'000, 9'000, false},
      {1'000, 9'000, 9'000, false}, {1'000, 999, 9'000, false},
      {1'000, 9'001, 9'000, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UtilManager::IsValidTime(c.start, c.now, c.end), c.valid) << c.start << " < " << c.now << " < " << c.end;
}

TEST(UtilLinks, EscapingWritesSpacesAsPercentTwenty) {
  struct Case {
    std::string text, escaped;
  };
  const std::vector<Case> cases = {
      {"a b", "a%20b"},
      {"a+b", "a%2bb"},  // a real plus is not a space
      {"Safe-_.text", "Safe-_.text"},
      {"x&y=z?", "x%26y%3dz%3f"},
      {"한", "%ed%95%9c"},
  };
  for (const Case& c : cases) EXPECT_EQ(LowerHex(UtilManager::EscapeURL(c.text)), c.escaped) << c.text;
}

// Records links instead of opening them and reports success, so that OpenURL goes on to keep its
// callback.
class UtilOpenLinks : public frametest::FrameFixture {
 protected:
  UtilOpenLinks() {
    host::Device::SetLinkOpener([this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    });
  }
  void Focus(bool hasFocus) {
    // The change is only queued here; the frame that follows delivers it.
    world.input().focusChanges = {hasFocus};
    RunFrames(1);
  }

  std::vector<std::string> opened;
};

TEST_F(UtilOpenLinks, TheSupportMailCarriesTheExactHeaderLines) {
  UtilManager::Instance().SendToMail("help@mossgrove.example", "Cannot sign in", "It stops at the title.", "uuid-42", "Google",
                                     "1.0.7");
  ASSERT_EQ(opened.size(), 1u);
  const std::string& link = opened.front();

  const std::string prefix = "mailto:help@mossgrove.example?subject=Cannot%20sign%20in&body=";
  ASSERT_EQ(link.substr(0, prefix.size()), prefix);
  EXPECT_EQ(link.find(' '), std::string::npos);
  EXPECT_EQ(link.find('+'), std::string::npos);
  const std::string rule = "-----------------------------------";
  const std::string expectedBody = rule + "\n<br>" + "ID : uuid-42\n<br>" +
                                   "DEVICE MODEL : " + std::string(host::Device::Model()) + "\n<br>" +
                                   "VERSION : " + std::string(host::Device::AppVersion()) + "\n<br>" +
                                   "BUNDLE VERSION : 1.0.7\n<br>" + "PLATFORM : " + std::string(host::Device::PlatformName()) +
                                   "\n<br>" + "LOGIN : Google\n<br>" + rule + "\n<br>" + "\n<br>" + "It stops at the title.";
  EXPECT_EQ(Unescape(link.substr(prefix.size())), expectedBody);
}

// Neither opening the link nor losing focus runs the callback. The first return of focus runs it
// and drops it, so the second round leaves the count at 1.
TEST_F(UtilOpenLinks, TheResumeCallbackRunsOnceWhenFocusComesBack) {
  int resumed = 0;
  UtilManager::Instance().OpenURL("https://mossgrove.example/notice", [&] { ++resumed; });
  EXPECT_THAT(opened, ElementsAre("https://mossgrove.example/notice"));
  EXPECT_EQ(resumed, 0);

  Focus(false);
  EXPECT_EQ(resumed, 0);
  Focus(true);
  EXPECT_EQ(resumed, 1);
  Focus(false);
  Focus(true);
  EXPECT_EQ(resumed, 1);
}

// There is room for one waiting callback. Both links are opened, but "b" takes the place of "a",
// which then never runs; the second focus round shows that it was not merely delayed.
TEST_F(UtilOpenLinks, ASecondLinkBeforeFocusReturnsReplacesTheWaitingCallback) {
  std::vector<std::string> resumed;
  UtilManager::Instance().OpenURL("https://mossgrove.example/a", [&] { resumed.push_back("a"); });
  UtilManager::Instance().OpenURL("https://mossgrove.example/b", [&] { resumed.push_back("b"); });

  Focus(false);
  Focus(true);
  Focus(false);
  Focus(true);
  EXPECT_THAT(resumed, ElementsAre("b"));
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
