// The name input before the prologue: which names pass the check, and the way from typing to
// the accepted name (the trimmed name is what is sent).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/Constants.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/UIPopUp.h"
#include "ui/Label.h"
#include "unit/vn/StageFixture.h"
#include "vn/stage/UIInputPlayerName.h"

namespace {

using namespace Farlane;

TEST(PlayerNames, OnlyLettersAndDigitsPassAndSurroundingSpaceIsTrimmed) {
  struct Case {
    const char* entered;
    const char* trimmed;
    bool allowed;
  };
  const Case cases[] = {
      {"Mina", "Mina", true},
      {"\xEB\xAF\xBC\xEC\x95\x84"
       "2024",
       "\xEB\xAF\xBC\xEC\x95\x84"
       "2024",
       true},  // Hangul and digits
      {"  Mina  ", "Mina", true},
      {"\xE3\x80\x80Mina\xE3\x80\x80", "Mina", true},  // ideographic spaces around
      {"Mi na", "Mi na", false},
      {"Mina!", "Mina!", false},
      {"   ", "", false},
      {"", "", false},
      {"Zo\xC3\xAB", "Zo\xC3\xAB", true},  // a lower-case letter outside ASCII
      {"\xCA\xB0i", "\xCA\xB0i", false},   // a modifier letter is not among the allowed ones
      {"Mi\xFFna", "Mi\xFFna", false},     // not UTF-8
  };
  for (const Case& c : cases) {
    const std::string trimmed = PlayerNameCheck::Trim(c.entered);
    EXPECT_EQ(trimmed, c.trimmed) << c.entered;
    EXPECT_EQ(PlayerNameCheck::IsAllowed(trimmed), c.allowed) << c.entered;
  }
}

class NameInput : public stagetest::StageFixture {
 protected:
  NameInput() {
    PoolManager::Instance().Create<UIPopUp>("Prefabs/UI/Popup/UIPopUp", 1);
    GameManager::Instance().Push<UIInputPlayerName>(Constants::kPREFAB_UI_EPISODE_INPUTNAME);
    layer = GameManager::Instance().GetObject<UIInputPlayerName>();
    // ASSERT_* cannot be used in a constructor, so a missing layer only ends the setup here and
    // each test starts by asserting that layer is not null.
    if (!layer) return;
    // The answer comes synchronously and reads accept at the moment of the request, so a test can
    // change the outcome between two clicks.
    layer->SetNameRequest([this](const std::string& name, std::function<void(bool)> answer) {
      sent.push_back(name);
      answer(accept);
    });
    layer->SetOnAccepted([this] { ++started; });
  }
  // Adds to the pending input and runs one frame so that the layer can take it up; successive
  // calls extend the same name.
  void Type(std::string_view text) {
    world.input().AppendText(text);
    RunFrames(1);
  }
  // Inactive popups can be among the live components, so only an active one counts as open; null
  // means that none is.
  UIPopUp* OpenPopUp() const {
    for (UIPopUp* p : LiveComponents<UIPopUp>())
      if (p->CacheSceneObject().activeSelf()) return p;
    return nullptr;
  }

  UIInputPlayerName* layer = nullptr;
  std::vector<std::string> sent;
  bool accept = true;
  int started = 0;
};

TEST_F(NameInput, ARejectedNameKeepsTheLayerOpenAfterItsPopUp) {
  ASSERT_NE(layer, nullptr);
  Type("Mi na");
  EXPECT_EQ(layer->Text(), "Mi na");
  layer->OnClickConfirm();
  UIPopUp* popUp = OpenPopUp();
  ASSERT_NE(popUp, nullptr);
  ASSERT_EQ(popUp->Buttons().size(), 1u);
  popUp->Buttons()[0]->OnTouchButton();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(GameManager::Instance().HasKey<UIInputPlayerName>());
}

TEST_F(NameInput, AnAcceptedNameIsSentTrimmedAndStartsThePrologue) {
  ASSERT_NE(layer, nullptr);
  Type("  Mina ");
  layer->OnClickConfirm();
  UIPopUp* popUp = OpenPopUp();
  ASSERT_NE(popUp, nullptr);
  ASSERT_EQ(popUp->Buttons().size(), 2u);

  accept = false;  // a failed request leaves the layer open
  popUp->Buttons()[1]->OnTouchButton();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "Mina");
  EXPECT_EQ(started, 0);
  EXPECT_TRUE(GameManager::Instance().HasKey<UIInputPlayerName>());

  // The name is still in the layer after the failed request, so confirming again needs no typing.
  // The popup is looked up afresh instead of reusing the earlier pointer.
  accept = true;
  layer->OnClickConfirm();
  OpenPopUp()->Buttons()[1]->OnTouchButton();
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(GameManager::Instance().HasKey<UIInputPlayerName>());
}

TEST_F(NameInput, TypingStopsAtTheLengthLimit) {
  ASSERT_NE(layer, nullptr);
  Type("\xEB\xAF\xBC\xEC\x95\x84");
  Type("abcdefgh");
  EXPECT_EQ(layer->Text(),
            "\xEB\xAF\xBC\xEC\x95\x84"
            "abcdefgh");
  Type("ij");  // one character too many: refused whole
  EXPECT_EQ(layer->Text(),
            "\xEB\xAF\xBC\xEC\x95\x84"
            "abcdefgh");
}

TEST_F(NameInput, BackspaceErasesTheLastCharacterInTheOrderItWasPressed) {
  ASSERT_NE(layer, nullptr);
  struct Case {
    const char* what;
    std::vector<std::string_view> frames;  // "\b" presses Backspace
    std::string text;
  };
  const Case cases[] = {
      {"typed, erased, typed", {"Lena", "\b", "a"}, "Lena"},
      {"within one frame", {"ab\b\bc"}, "c"},
      {"a Hangul syllable goes whole", {"\xEB\xAF\xBC\xEC\x95\x84", "\b"}, "\xEB\xAF\xBC"},
      {"nothing to erase", {"\b\b", "x"}, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (!layer->Text().empty()) Type("\b");
    for (std::string_view frame : c.frames) {
      for (char ch : frame) {
        if (ch == '\b')
          world.input().Erase();
        else
          world.input().AppendText(std::string_view(&ch, 1));
      }
      RunFrames(1);
    }
    EXPECT_EQ(layer->Text(), c.text);
  }
}

TEST_F(NameInput, TheCaretBlinksAfterTheTextAndShowsAtOnceWhenTyping) {
  ASSERT_NE(layer, nullptr);
  const std::string caret(UIInputPlayerName::kCARET);
  Type("Mina");
  EXPECT_EQ(layer->m_InputLabel->text(), "Mina" + caret);
  const int blinkFrames = static_cast<int>(UIInputPlayerName::kCARET_BLINK / kFrameTime) + 2;
  RunFrames(blinkFrames);
  EXPECT_EQ(layer->m_InputLabel->text(), "Mina") << "off for the second half of the blink";
  Type("\b");
  EXPECT_EQ(layer->m_InputLabel->text(), "Min" + caret);
}

}  // namespace
