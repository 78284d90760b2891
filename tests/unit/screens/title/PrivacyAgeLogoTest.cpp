// The small layers of the start, from their shipped templates: the privacy pop-up with its
// consent rule, the age picker, and the logo card that closes itself.
#include <gtest/gtest.h>

#include "framework/PreferenceManager.h"
#include "framework/UIToast.h"
#include "screens/title/UIAgePopUp.h"
#include "screens/title/UIAgeSlot.h"
#include "screens/title/UILogo.h"
#include "screens/title/UIPrivacyPopUp.h"
#include "ui/ScrollView.h"
#include "unit/screens/title/TitleFixture.h"

namespace {

using Farlane::GameManager;

// Opens the small start layers through GameManager and drives them by the handlers a touch would
// call, then looks at what is visible, which layers are still open and what was written to the
// preferences. The privacy pop-up is the centre: it takes an age, directly or from the picker it
// opens, and an optional tick, and its continue button stores the consent and closes it. The
// fixture makes the toast pool before each test body runs, and its helpers push the pop-up and
// read the button and the toasts. The logo card is tested alone, by letting frames run.
class StartLayers : public titletest::TitleFixture {
 protected:
  StartLayers() { Farlane::PoolManager::Instance().Create<Farlane::UIToast>(Constants::kPREFAB_UI_TOAST, 1); }

  // A failed load is only recorded here, because a fatal gtest assertion needs a function that
  // returns void. Callers therefore assert on the pointer again before they use it.
  UIPrivacyPopUp* PushPrivacy() {
    GameManager::Instance().Push<UIPrivacyPopUp>(Constants::kPREFAB_UI_PRIVACY_POPUP);
    UIPrivacyPopUp* privacy = GameManager::Instance().GetObject<UIPrivacyPopUp>();
    EXPECT_NE(privacy, nullptr) << "the privacy template did not load";
    return privacy;
  }
  // The button has one root for each state, so both are checked: the active one showing and the
  // inactive one hidden.
  static bool ContinueEnabled(const UIPrivacyPopUp& p) {
    return Visible(p.m_RootOfActiveBtnContinue) && !Visible(p.m_RootOfDeactiveBtnContinue);
  }
  std::vector<std::string> ShownToasts() {
    std::vector<std::string> texts;
    for (Farlane::UIToast* t : LiveComponents<Farlane::UIToast>())
      if (t->sceneObject().activeSelf() && t->m_Label) texts.push_back(t->m_Label->text());
    return texts;
  }
};

// Age and ticked are what the player does; personalAd and doNotSell are the flags expected in the
// stored config.
struct Consent {
  int age;
  bool ticked;
  bool personalAd;
  bool doNotSell;
};
// gtest finds this by its name and argument type and uses it to print the parameter in a failure.
void PrintTo(const Consent& c, std::ostream* os) { *os << "age " << c.age << (c.ticked ? ", ticked" : ", not ticked"); }

class PrivacyConsent : public StartLayers, public testing::WithParamInterface<Consent> {};

TEST_P(PrivacyConsent, StoresTheAgeAndPersonalisesAdsOnlyForATickedBoxFromSixteen) {
  const Consent& c = GetParam();
  UIPrivacyPopUp* privacy = PushPrivacy();
  ASSERT_NE(privacy, nullptr);
  EXPECT_FALSE(Visible(privacy->m_RootOfCheckPersonalAd));
  EXPECT_FALSE(ContinueEnabled(*privacy));
  EXPECT_TRUE(Visible(privacy->m_ObjectAgeHint));
  privacy->UpdateAge(c.age);
  EXPECT_TRUE(ContinueEnabled(*privacy));
  EXPECT_FALSE(Visible(privacy->m_ObjectAgeHint));
  if (c.ticked) privacy->OnTouchPersonalAd();
  EXPECT_EQ(Visible(privacy->m_RootOfCheckPersonalAd), c.ticked);

  privacy->OnTouchContinue();
  // The config is read back through the preferences, so the check covers what was stored and not
  // just what the pop-up holds.
  const ConfigData stored = Farlane::PreferenceManager::Instance().Load<ConfigData>();
  EXPECT_EQ(stored.AGE, c.age);
  EXPECT_EQ(stored.IS_PERSONAL_AD, c.personalAd) << "age " << c.age << (c.ticked ? ", ticked" : "");
  EXPECT_EQ(stored.IS_DO_NOT_SELL, c.doNotSell) << "age " << c.age << (c.ticked ? ", ticked" : "");
  EXPECT_FALSE(GameManager::Instance().HasKey<UIPrivacyPopUp>());
}

// 15 and 16 are the two sides of the age limit with the box ticked, 40 is old enough but not
// ticked, and 1 and 99 are the ends of the picker's list. In each row the two stored flags are
// opposites.
INSTANTIATE_TEST_SUITE_P(Title, PrivacyConsent,
                         testing::Values(Consent{15, true, false, true}, Consent{16, true, true, false},
                                         Consent{40, false, false, true}, Consent{1, true, false, true},
                                         Consent{99, true, true, false}));

TEST_F(StartLayers, TheAgeCountsOnlyAsAWholeNumberAboveZero) {
  UIPrivacyPopUp* privacy = PushPrivacy();
  ASSERT_NE(privacy, nullptr);
  // The whole text has to be a number: "12a" and " 7" give -1, where a lenient parse would read 12
  // and 7. -1 stands for no usable age.
  const std::pair<const char*, int> cases[] = {{"", -1}, {"0", -1}, {"-3", -1}, {"12a", -1}, {" 7", -1}, {"21", 21}, {"7", 7}};
  for (const auto& [text, age] : cases) {
    privacy->m_LabelOfAge->SetText(text);
    EXPECT_EQ(privacy->Age(), age) << "'" << text << "'";
  }
}

TEST_F(StartLayers, ContinueWithoutAnAgeShowsTheToastAndStays) {
  UIPrivacyPopUp* privacy = PushPrivacy();
  ASSERT_NE(privacy, nullptr);
  // Taken before the touch, so the last check can show that a refused continue leaves the stored
  // age alone.
  const ConfigData before = Farlane::PreferenceManager::Instance().Load<ConfigData>();
  privacy->OnTouchContinue();
  EXPECT_EQ(ShownToasts(), std::vector<std::string>{LocalText(20032)});
  EXPECT_TRUE(GameManager::Instance().HasKey<UIPrivacyPopUp>());
  EXPECT_EQ(Farlane::PreferenceManager::Instance().Load<ConfigData>().AGE, before.AGE);
}

TEST_F(StartLayers, TheAgePickerListsOneToNinetyNineOpensNearTheAgeAndHandsBackTheChoice) {
  UIPrivacyPopUp* privacy = PushPrivacy();
  ASSERT_NE(privacy, nullptr);
  struct Opening {
    int age;
    float scroll;
  };
  // The opening without an age has to come first: UpdateAge is skipped for 0, and once an age is
  // set on this pop-up nothing here clears it. The picker then opens at 0.13; age 21 opens it at
  // 0.20 and age 1 at the top.
  for (const Opening& o : {Opening{0, 0.13f}, Opening{21, 0.20f}, Opening{1, 0.0f}}) {
    if (o.age > 0) privacy->UpdateAge(o.age);
    privacy->OnTouchAge();
    UIAgePopUp* picker = GameManager::Instance().GetObject<UIAgePopUp>();
    ASSERT_NE(picker, nullptr) << "age " << o.age;
    ASSERT_EQ(picker->Slots().size(), 99u);
    for (int i = 0; i < 99; ++i) EXPECT_EQ(picker->Slots()[static_cast<std::size_t>(i)]->Age(), i + 1);
    EXPECT_NEAR(picker->m_ScrollView->ScrollAmount(), o.scroll, 1e-3f) << "opened with age " << o.age;
    picker->OnEscapeEvent();
    EXPECT_FALSE(GameManager::Instance().HasKey<UIAgePopUp>());
  }
  EXPECT_EQ(privacy->Age(), 1) << "closing without a choice changes nothing";

  privacy->OnTouchAge();
  UIAgePopUp* picker = GameManager::Instance().GetObject<UIAgePopUp>();
  ASSERT_NE(picker, nullptr);
  // The slot pointers are kept in a vector of the test's own, because they are still needed after
  // the touch has closed the picker.
  std::vector<UIAgeSlot*> slots = picker->Slots();
  // Slots count from 0 and ages from 1, so slot 29 is age 30.
  slots[29]->OnTouchSlot();
  EXPECT_EQ(privacy->m_LabelOfAge->text(), "30");
  EXPECT_TRUE(ContinueEnabled(*privacy));
  EXPECT_FALSE(GameManager::Instance().HasKey<UIAgePopUp>());
  RunFrames(2);
  for (UIAgeSlot* slot : slots) EXPECT_EQ(slot->Age(), 0) << "a slot back in its pool forgets its age";
}

TEST_F(StartLayers, TheLogoCardClosesItselfWhenItsAnimationEnds) {
  GameManager::Instance().Push<UILogo>(Constants::kPREFAB_UI_LOGO);
  ASSERT_TRUE(GameManager::Instance().HasKey<UILogo>());
  // The card must still be there after 60 frames and gone within 120 more, which catches both
  // closing too early and never closing.
  RunFrames(60);
  EXPECT_TRUE(GameManager::Instance().HasKey<UILogo>());
  EXPECT_TRUE(RunUntil([] { return !GameManager::Instance().HasKey<UILogo>(); }, 120));
}

}  // namespace
