// The episode log with its shipped templates: portraits only where the speaker changes, the
// spacing between entries, the player's name in the text, emoticons and the scroll position.
#include <gtest/gtest.h>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "host/Transform.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"
#include "ui/Widget.h"
#include "unit/vn/StageFixture.h"
#include "vn/stage/UIEmoticon.h"
#include "vn/stage/UIEpisodeLog.h"
#include "vn/stage/UIEpisodeLogText.h"
#include "vn/stage/UITalkBox.h"

namespace {

using namespace Farlane;

class EpisodeLog : public stagetest::StageFixture {
 protected:
  EpisodeLog() {
    GameManager::Instance().Push<UIEpisodeLog>(Constants::kPREFAB_UI_EPISODE_LOG);
    log = GameManager::Instance().GetObject<UIEpisodeLog>();
  }
  void Add(int speaker, std::string text) { log->UpdateUI({0, 0, speaker, std::move(text)}); }
  float Y(std::size_t i) const { return log->Entries()[i]->CacheTransform().localPosition().y; }

  UIEpisodeLog* log = nullptr;
};

TEST_F(EpisodeLog, OnlyANewSpeakerShowsAPortraitAndSpacingFollowsTheSpeakers) {
  ASSERT_NE(log, nullptr);
  Add(12, "Good morning.");
  Add(12, "Did you sleep well?");
  Add(12, "I hope so.");
  Add(0, "The wind rose.");
  Add(13, "Hello.");
  ASSERT_EQ(log->Entries().size(), 5u);
  EXPECT_TRUE(log->Entries()[0]->ShowsPortrait());
  EXPECT_EQ(log->Entries()[0]->m_SpriteProfile->spriteName(), "log_12");
  for (std::size_t i : {1u, 2u, 3u}) EXPECT_FALSE(log->Entries()[i]->ShowsPortrait()) << i;
  EXPECT_TRUE(log->Entries()[4]->ShowsPortrait());
  EXPECT_EQ(log->Entries()[3]->m_SpriteTextBG->spriteName(), "talkbox_log_0");
  EXPECT_EQ(log->PrevCharCode(), 13);

  // The same speaker, or narration next: the short spacing; a new speaker: the long one.
  const std::vector<float> spacing = {log->kTEXTSPACING, log->kTEXTSPACING, log->kTEXTSPACING, log->kPROFILETEXTSPACING};
  EXPECT_FLOAT_EQ(Y(0), 0);
  for (std::size_t i = 0; i + 1 < log->Entries().size(); ++i)
    EXPECT_FLOAT_EQ(Y(i + 1), Y(i) - log->Entries()[i]->Height() - spacing[i]) << i;
  EXPECT_FLOAT_EQ(log->Height(), Y(4) - log->Entries()[4]->Height());
}

TEST_F(EpisodeLog, ThePlayersLinesAreOnTheRightWithTheirNameFilledIn) {
  ASSERT_NE(log, nullptr);
  DataManager::Instance().SetPlayerName("Mina");
  Add(Constants::kPLAYER, "I am {0}.");
  UIEpisodeLogText* entry = log->Entries()[0];
  EXPECT_EQ(entry->ScriptData().TEXT, "I am Mina.");
  EXPECT_EQ(entry->m_LabelText->text(), "[3f3f44]I am Mina.[-]");
  EXPECT_EQ(entry->m_LabelText->m_Alignment, 1);
  EXPECT_TRUE(entry->m_PlayerProfile->activeSelf());
  EXPECT_FALSE(entry->m_SpriteProfile->sceneObject().activeSelf());
}

TEST_F(EpisodeLog, AnEmoticonMarkerBecomesAnEmoticonAndRoomInTheText) {
  ASSERT_NE(log, nullptr);
  Add(12, "Hi $%003ab there");
  UIEpisodeLogText* entry = log->Entries()[0];
  // The seven-character marker and the character after it give way to six spaces.
  EXPECT_EQ(entry->m_LabelText->text(), "[3e3e44]Hi       there[-]");
  std::vector<UIEmoticon*> shown;
  for (UIEmoticon* e : LiveComponents<UIEmoticon>())
    if (e->CacheSceneObject().activeSelf()) shown.push_back(e);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->m_SpriteEmoticon->spriteName(), "003");

  log->Notify(NotifyValue::Of(UIEpisodeLog::kNOTIFY::DisposeObject));
  EXPECT_TRUE(log->Entries().empty());
  EXPECT_EQ(log->PrevCharCode(), 0);
  EXPECT_TRUE(PoolManager::Instance().Pool(typeid(UIEmoticon))->IsIdle(shown[0]));
}

struct Box {
  float x0, y0, x1, y1;
  bool Contains(const Box& o) const {
    return o.x0 >= x0 - 0.01f && o.x1 <= x1 + 0.01f && o.y0 >= y0 - 0.01f && o.y1 <= y1 + 0.01f;
  }
};

// Where a widget of the entry draws, in the entry's own coordinates.
Box Bounds(const ui::Widget& w, host::Vec2 size) {
  const host::Vec3 at = w.transform().localPosition();
  const float x0 = at.x - w.m_Pivot.x * size.x, y0 = at.y - w.m_Pivot.y * size.y;
  return {x0, y0, x0 + size.x, y0 + size.y};
}

// Every kind of entry, with a line long enough to wrap: the bubble holds the whole wrapped text
// with room to spare, stays on the screen, and the entry's height holds the bubble.
TEST_F(EpisodeLog, EachBubbleHoldsItsWrappedTextAndTheEntryHoldsItsBubble) {
  ASSERT_NE(log, nullptr);
  const std::string longLine =
      "The rain had not stopped since morning, and the lamps of the harbour were already lit when she came in.";
  struct Case {
    const char* kind;
    int speaker;
  };
  for (const Case c :
       {Case{"new speaker", 12}, Case{"same speaker", 12}, Case{"player", Constants::kPLAYER}, Case{"narration", 0}}) {
    Add(c.speaker, longLine);
    UIEpisodeLogText& entry = *log->Entries().back();
    ui::Label& text = *entry.m_LabelText;
    ASSERT_GT(text.LineCount(), 1) << c.kind;
    const host::Vec2 textSize = text.TextSize();
    // The text hugs its side: from the label's corner inwards.
    const Box textBox = Bounds(text, {textSize.x, textSize.y});
    const Box bubble = Bounds(*entry.m_SpriteTextBG, entry.m_SpriteTextBG->size());
    EXPECT_TRUE(bubble.Contains(textBox)) << c.kind;
    EXPECT_GE(bubble.y1 - textBox.y1, entry.m_BubblePadding.y - 0.01f) << c.kind;
    EXPECT_GE(textBox.y0 - bubble.y0, entry.m_BubblePadding.y - 0.01f) << c.kind;
    EXPECT_TRUE((Box{-360, -10000, 360, 0}.Contains(bubble))) << c.kind;
    EXPECT_GE(bubble.y0, -entry.Height() - 0.01f) << c.kind;
  }
}

// The spacing is room between entries: no entry reaches into the next one.
TEST_F(EpisodeLog, EntriesDoNotOverlap) {
  ASSERT_NE(log, nullptr);
  Add(12, "Good morning. This line is long enough to wrap onto a second row in its bubble.");
  Add(Constants::kPLAYER, "Morning!");
  Add(0, "The wind rose over the water and the boats began to rock at their ropes.");
  Add(13, "Hello.");
  for (std::size_t i = 0; i + 1 < log->Entries().size(); ++i) {
    const UIEpisodeLogText& entry = *log->Entries()[i];
    EXPECT_GT(entry.Height(), 0) << i;
    EXPECT_LE(Y(i + 1), Y(i) - entry.Height() - log->kTEXTSPACING + 0.01f) << i;
  }
}

TEST_F(EpisodeLog, TheTalkBoxIsPutAwayWhileTheLogIsOpen) {
  ASSERT_NE(log, nullptr);
  GameManager::Instance().Push<UITalkBox>(Constants::kPREFAB_UI_EPISODE_TALKBOX);
  UITalkBox* talk = GameManager::Instance().GetObject<UITalkBox>();
  ASSERT_NE(talk, nullptr);
  log->Show();
  EXPECT_FALSE(talk->CacheSceneObject().activeSelf());
  log->OnClickExit();
  EXPECT_TRUE(talk->CacheSceneObject().activeSelf());

  // A talk box that was not up stays down.
  talk->Hide();
  log->Show();
  log->OnEscapeEvent();
  EXPECT_FALSE(talk->CacheSceneObject().activeSelf());
}

TEST_F(EpisodeLog, ALogTallerThanItsViewOpensAtTheNewestLine) {
  ASSERT_NE(log, nullptr);
  Add(12, "Just one line.");
  EXPECT_FLOAT_EQ(log->m_ScrollView->ScrollAmount(), 0.f);
  for (int i = 0; i < 40; ++i) Add(i % 2 == 0 ? 12 : 13, "A line long enough to take some room in the log view.");
  log->Show();
  EXPECT_GT(log->m_ScrollView->ScrollRange(), 0.f);
  EXPECT_FLOAT_EQ(log->m_ScrollView->ScrollAmount(), 1.f);
}

}  // namespace
