// The talk box with its shipped template: how a line is cut into typed pieces, typing speed,
// when the line counts as finished in each auto mode, completing by a tap, emoticons set into
// the text, name plates and the player's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "host/SceneObject.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "unit/vn/StageFixture.h"
#include "vn/stage/TalkText.h"
#include "vn/stage/UIEmoticon.h"
#include "vn/stage/UIEpisodeLog.h"
#include "vn/stage/UITalkBox.h"

namespace {

using namespace Farlane;

TEST(TalkText, PiecesTagsAndMarkers) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
    std::map<int, int> emoticons;
  };
  const Case cases[] = {
      {"ab[b]c[/b]", {"a", "b", "[b]", "c", "[/b]"}, {}},
      {"[i][u][s][c][-]", {"[i]", "[u]", "[s]", "[c]", "[-]"}, {}},
      {"[ff8800]x", {"[ff8800]", "x"}, {}},
      {"[FF88aa!", {"[FF88aa!"}, {}},  // the eighth character is taken whatever it is
      {"[ff88", {"[", "f", "f", "8", "8"}, {}},
      {"[x]", {"[", "x", "]"}, {}},
      {"[/q]", {"[", "/", "q", "]"}, {}},
      {"ab $%012xyc", {"a", "b", " ", "c"}, {{3, 12}}},
      {"$%005xyab", {"a", "b"}, {{0, 5}}},
      {"a$%01", {"a", "$", "%", "0", "1"}, {}},
      {"a$%0x1yz", {"a", "$", "%", "0", "x", "1", "y", "z"}, {}},
      {"a$%001xy$%002xyb", {"a", "b"}, {{1, 1}}},
      {"ab$", {"a", "b", "$"}, {}},
      {"\xea\xb0\x80\xeb\x82\x98!", {"\xea\xb0\x80", "\xeb\x82\x98", "!"}, {}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    const TalkPieces pieces = SplitTalkText(c.text);
    EXPECT_EQ(pieces.tokens, c.tokens) << c.text;
    EXPECT_EQ(pieces.emoticons, c.emoticons) << c.text;
  }
}

class TalkBox : public stagetest::StageFixture {
 protected:
  TalkBox() {
    // The talk box measures its text to place emoticons.
    ui::Fonts::SetFontFile(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "Fonts" / "NotoSansCJK-Regular.ttc");
    GameManager::Instance().Push<UITalkBox>(Constants::kPREFAB_UI_EPISODE_TALKBOX);
    box = GameManager::Instance().GetObject<UITalkBox>();
    if (box) {
      box->kTYPING_DELAY = 0.05f;
      box->kTYPING_END_DELAY = 0.25f;
    }
  }
  ~TalkBox() override { ui::Fonts::CloseAll(); }
  void Say(const std::string& text, float speed = 0, int nameCode = 0) {
    VN_SCRIPT_DATA line;
    line.TEXT = text;
    line.SPEED = speed;
    line.NAME_CODE = nameCode;
    box->SetEnableDirection(true);
    box->UpdateUI(line, [this] { ++ended; });
  }
  // Frames until the whole text is printed; false when it never is.
  bool TypeOut(const std::string& text, int limit = 600) {
    for (int i = 0; i < limit && box->PrintText() != text; ++i) RunFrames(1);
    return box->PrintText() == text;
  }

  UITalkBox* box = nullptr;
  int ended = 0;
};

TEST_F(TalkBox, TheLineSpeedDividesTheBaseInterval) {
  ASSERT_TRUE(box);
  struct Case {
    float speed;
    float interval;
  };
  for (const Case c : {Case{0, 0.05f}, Case{0.5f, 0.1f}, Case{2, 0.025f}}) {
    Say("abc", c.speed);
    EXPECT_FLOAT_EQ(box->TypingSpeed(), c.interval) << c.speed;
  }
}

TEST_F(TalkBox, TypesOnePiecePerIntervalWithTagsAsOnePiece) {
  ASSERT_TRUE(box);
  box->kTYPING_DELAY = 0.1f;
  Say("ab[b]c[/b]");
  RunFrames(1);  // the first piece shows on the first tick
  EXPECT_EQ(box->PrintText(), "a");
  RunFrames(6);
  EXPECT_EQ(box->PrintText(), "ab");
  RunFrames(6);
  EXPECT_EQ(box->PrintText(), "ab[b]");
  ASSERT_TRUE(TypeOut("ab[b]c[/b]"));
  EXPECT_EQ(box->m_LabelTalk->text(), "[ffffff]ab[b]c[/b][-]");
}

// The whole line sits in the label from the start; each typed piece shows the characters it
// brings, and a tag brings none.
TEST_F(TalkBox, EachPieceShowsItsCharactersAndATagShowsNone) {
  ASSERT_TRUE(box);
  struct Case {
    const char* text;
    std::vector<int> visible;  // the label's visible count after each piece
  };
  const Case cases[] = {
      {"ab[b]c[/b]", {1, 2, 2, 3, 3}},
      {"[ff8800]xy", {0, 1, 2}},
      {"[u]x", {3, 4}},               // not label markup: it shows as text
      {"[ff880080]x", {0, 0, 0, 1}},  // a colour with alpha is cut into three pieces
      {"\xea\xb0\x80\xeb\x82\x98!", {1, 2, 3}},
      {"ab $%012xyc", {1, 2, 8, 9}},  // the emoticon's piece brings six spaces
      {"a\x80"
       "b",
       {1, 1, 3}},  // a stray byte shows as a character of its own by the end
  };
  for (const Case& c : cases) {
    Say(c.text);
    EXPECT_EQ(box->m_LabelTalk->VisibleCount(), 0) << c.text;
    std::vector<int> seen;
    // Every piece, a tag too, adds to the printed text.
    for (int frame = 0; frame < 600 && seen.size() < c.visible.size(); ++frame) {
      const std::size_t printed = box->PrintText().size();
      RunFrames(1);
      if (box->PrintText().size() != printed) seen.push_back(box->m_LabelTalk->VisibleCount());
    }
    EXPECT_EQ(seen, c.visible) << c.text;
    box->FinishDirection();
  }
}

TEST_F(TalkBox, TypingLaysNothingOutAgain) {
  ASSERT_TRUE(box);
  Say("A line of some length, typed one piece at a time [b]with a tag[/b].");
  RunFrames(1);
  const std::string full = box->m_LabelTalk->text();
  const long long layouts = ui::Label::LayoutCount();
  RunFrames(20);
  EXPECT_GT(box->PrintText().size(), 1u);
  EXPECT_EQ(box->m_LabelTalk->text(), full);
  box->m_LabelTalk->TextHeight();  // a measure after typing finds the layout still good
  EXPECT_EQ(ui::Label::LayoutCount(), layouts);
}

TEST_F(TalkBox, TheLineEndsOnTheNextTickInManualModeAndAfterTheHoldInAuto) {
  ASSERT_TRUE(box);
  Say("abc");
  ASSERT_TRUE(TypeOut("abc"));
  EXPECT_EQ(ended, 0);
  RunFrames(1);
  RunFrames(1);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(box->EnableDirection());

  player.m_Auto = kAUTO::Auto;
  ended = 0;
  Say("abc");
  ASSERT_TRUE(TypeOut("abc"));
  RunFrames(static_cast<int>(0.2f / kFrameTime));
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(box->EnableDirection());
  RunFrames(static_cast<int>(0.1f / kFrameTime));
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(box->EnableDirection());
}

TEST_F(TalkBox, FastAutoShowsAllAtOnceAndHoldsTheDirectionBriefly) {
  ASSERT_TRUE(box);
  player.m_Auto = kAUTO::FastAuto;
  Say("hello");
  EXPECT_EQ(box->PrintText(), "hello");
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(box->EnableDirection());
  RunFrames(3);  // 0.025 s
  EXPECT_FALSE(box->EnableDirection());
  RunFrames(30);
  EXPECT_EQ(ended, 1);
}

TEST_F(TalkBox, ATapCompletesTheLineAndTheHoldDoesNotCallAgain) {
  ASSERT_TRUE(box);
  Say("a long line to type");
  RunFrames(4);
  box->FinishDirection();
  EXPECT_EQ(box->PrintText(), "a long line to type");
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(box->EnableDirection());
  box->FinishDirection();
  RunFrames(60);
  EXPECT_EQ(ended, 1);
}

TEST_F(TalkBox, AnEmoticonTakesThePlaceOfItsPiece) {
  ASSERT_TRUE(box);
  Say("ab $%012xyc");
  ASSERT_TRUE(TypeOut("ab"));
  EXPECT_TRUE(box->Emoticons().empty());  // not before the piece it replaces is typed
  ASSERT_TRUE(TypeOut(std::string("ab") + UITalkBox::kEMOTICON_SPACE + "c"));
  ASSERT_EQ(box->Emoticons().size(), 1u);
  EXPECT_EQ(box->Emoticons()[0]->m_SpriteEmoticon->spriteName(), "012");
  EXPECT_TRUE(box->Emoticons()[0]->CacheSceneObject().activeSelf());

  // Emoticons stay until the next line starts.
  RunFrames(30);
  EXPECT_EQ(box->Emoticons().size(), 1u);
  Say("next");
  EXPECT_TRUE(box->Emoticons().empty());

  // With no room left on the line the emoticon starts a new one.
  box->m_SpareWidth = 0;
  box->TalkboxOnChar(box->m_LabelTalk->m_Width - 60);  // 60 units of line for the coming text
  Say("ab $%003xyc");
  box->FinishDirection();
  EXPECT_EQ(box->PrintText(), std::string("ab\n") + UITalkBox::kEMOTICON_SPACE + "c");
}

TEST_F(TalkBox, NamePlatesByCode) {
  ASSERT_TRUE(box);
  struct Case {
    int code;
    bool shown;
    const char* sprite;
  };
  for (const Case c : {Case{3, true, "name_3"}, Case{5, true, "name_5"}, Case{7, true, "name_0"}, Case{0, false, ""}}) {
    Say("x", 0, c.code);
    EXPECT_EQ(box->m_ObjectCharacterName->activeSelf(), c.shown) << c.code;
    if (c.shown) {
      EXPECT_EQ(box->m_SpriteNameBG->spriteName(), c.sprite) << c.code;
    }
  }
}

TEST_F(TalkBox, ThePlayersNameIsPutInAndEveryLineGoesToTheLog) {
  ASSERT_TRUE(box);
  GameManager::Instance().Push<UIEpisodeLog>(Constants::kPREFAB_UI_EPISODE_LOG);
  UIEpisodeLog* log = GameManager::Instance().GetObject<UIEpisodeLog>();
  ASSERT_TRUE(log);
  DataManager::Instance().SetPlayerName("Mina");
  Say("Hi {0}, {0}!");
  box->FinishDirection();
  EXPECT_EQ(box->PrintText(), "Hi Mina, Mina!");
  Say("");
  EXPECT_EQ(ended, 2);  // an empty line finishes at once
  EXPECT_EQ(box->PrintText(), "");
  EXPECT_EQ(log->Entries().size(), 2u);
}

TEST_F(TalkBox, APortraitInTheBoxNarrowsTheTextForOneLine) {
  ASSERT_TRUE(box);
  const float basic = box->m_LabelTalk->m_Width;
  box->m_SpareWidth = 20;
  box->TalkboxOnChar(200.7f);
  Say("one");
  EXPECT_FLOAT_EQ(box->m_LabelTalk->m_Width, 20 + static_cast<int>(basic - 200.7f));
  Say("two");
  EXPECT_FLOAT_EQ(box->m_LabelTalk->m_Width, basic);
}

TEST_F(TalkBox, ClearHidesThePlateAndEmptiesTheText) {
  ASSERT_TRUE(box);
  Say("words", 0, 2);
  box->FinishDirection();
  box->Notify(NotifyValue::Of(UITalkBox::kNOTIFY::Clear));
  EXPECT_FALSE(box->m_ObjectCharacterName->activeSelf());
  EXPECT_EQ(box->m_LabelTalk->text(), "");
}

}  // namespace
