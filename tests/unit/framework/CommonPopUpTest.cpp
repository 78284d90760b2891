// The common pop-up and the toast with their shipped templates: closing by a button, the
// back key, a reused pop-up starting clean, the toast's delay.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/UIPopUp.h"
#include "framework/UIToast.h"
#include "ui/Animation.h"
#include "unit/framework/FrameFixture.h"

namespace {

using namespace Farlane;

class CommonPopUp : public frametest::FrameFixture {
 protected:
  CommonPopUp() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "resources");
    InitGame();
    PoolManager::Instance().Create<UIPopUp>("Prefabs/UI/Popup/UIPopUp", 1);
    PoolManager::Instance().Create<UIToast>("Prefabs/UI/Common/UIToast", 1);
  }
  UIPopUp* Open(UIPopUp::Callback onConfirm = {}) {
    UIPopUp* p = PoolManager::Instance().Pop<UIPopUp>();
    EXPECT_NE(p, nullptr);
    p->MainStringText("Are you sure?");
    p->RightButtonStringSetting("Yes", 1, std::move(onConfirm));
    p->Show();
    return p;
  }
  void BackKey() {
    world.input().backDown = true;
    RunFrames(1);
  }
  bool Idle(UIPopUp* p) { return PoolManager::Instance().Pool(typeid(UIPopUp))->IsIdle(p); }
};

TEST_F(CommonPopUp, AButtonRunsItsActionThenClosesThePopUp) {
  int confirmed = 0, disposed = 0;
  UIPopUp* p = Open([&] { ++confirmed; });
  p->DisposeEventSetting([&] { ++disposed; });
  ASSERT_EQ(p->Buttons().size(), 1u);
  EXPECT_TRUE(GameManager::Instance().HasPopUp());
  p->Buttons()[0]->OnTouchButton();
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(disposed, 1);
  EXPECT_TRUE(Idle(p));
  EXPECT_FALSE(GameManager::Instance().HasPopUp());
  EXPECT_TRUE(p->Buttons().empty());
  // Its buttons went back to their own pool, ready for the next pop-up.
  EXPECT_EQ(PoolManager::Instance().Pool(typeid(UIPopUpButton))->m_ListOfObject.size(), 2u);

  // A button without an action just closes.
  UIPopUp* again = PoolManager::Instance().Pop<UIPopUp>();
  again->ButtonStringSetting("OK", 1);
  again->Show();
  again->Buttons()[0]->OnTouchButton();
  EXPECT_TRUE(Idle(again));
}

TEST_F(CommonPopUp, AReusedPopUpStartsWithoutTheLastOnesCallbacksOrBlock) {
  int escaped = 0, disposed = 0;
  UIPopUp* p = Open();
  p->EscapeEventSetting([&] { ++escaped; });
  p->DisposeEventSetting([&] { ++disposed; });
  p->DontEscapeEvent(true);
  BackKey();
  EXPECT_FALSE(Idle(p));  // blocked
  p->Buttons()[0]->OnTouchButton();
  EXPECT_EQ(disposed, 1);

  UIPopUp* reused = Open();
  EXPECT_EQ(reused, p);  // the same pooled instance
  EXPECT_FALSE(reused->IsDontEscapeEvent());
  BackKey();  // the back key closes it now, and the old callbacks are gone
  EXPECT_TRUE(Idle(reused));
  EXPECT_EQ(escaped, 0);
  EXPECT_EQ(disposed, 1);
}

TEST_F(CommonPopUp, TheBackKeyRunsTheEscapeCallbackAndClosesTheOldestPopUpFirst) {
  int escapedOld = 0;
  UIPopUp* older = Open();
  older->EscapeEventSetting([&] { ++escapedOld; });
  UIPopUp* newer = Open();
  ASSERT_NE(older, newer);
  newer->Buttons()[0]->OnTouchButton();  // closing the newer one leaves the older queued
  EXPECT_EQ(GameManager::Instance().OldestPopup(), older);
  BackKey();
  EXPECT_EQ(escapedOld, 1);
  EXPECT_TRUE(Idle(older));
  EXPECT_FALSE(GameManager::Instance().HasPopUp());
}

TEST_F(CommonPopUp, AToastWithANegativeDelayShowsNothingAndADelayHoldsItsAnimation) {
  UIToast* t = PoolManager::Instance().Pop<UIToast>();
  ASSERT_NE(t, nullptr);
  t->Show("hello", -1);
  EXPECT_FALSE(t->sceneObject().activeSelf());
  t->Show("hello", 0.5f);
  EXPECT_TRUE(t->sceneObject().activeSelf());
  ASSERT_NE(t->m_Animation, nullptr);
  EXPECT_FALSE(t->m_Animation->IsPlaying());
  RunFrames(20);
  EXPECT_FALSE(t->m_Animation->IsPlaying());
  RunFrames(12);
  EXPECT_TRUE(t->m_Animation->IsPlaying());
  RunFrames(130);  // the animation's end sends the toast back to its pool
  EXPECT_FALSE(t->sceneObject().activeSelf());
  EXPECT_TRUE(PoolManager::Instance().Pool(typeid(UIToast))->IsIdle(t));
}

}  // namespace
