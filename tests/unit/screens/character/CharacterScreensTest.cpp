// The hotel, its rooms, the gift pop-up and the character dialog on the real layer stack with
// their templates and art: which rooms are open and how full their gauges are, one gift selected
// at a time, gifts that only answer with a text, special mode as one state, and the dialog in the
// settings the story asks for through the game's own composition.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameComposition.h"
#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "framework/UIToast.h"
#include "host/Resources.h"
#include "net/NetworkManager.h"
#include "screens/character/UICharPopUp.h"
#include "screens/character/UICharacterComment.h"
#include "screens/character/UICharacterPopup.h"
#include "screens/character/UICharacterSlot.h"
#include "screens/character/UIGiftSlot.h"
#include "screens/hotel/UIHotel.h"
#include "screens/hotel/UISpecialMode.h"
#include "story/StoryHooks.h"
#include "ui/Label.h"
#include "ui/Slider.h"
#include "ui/Sprite.h"
#include "unit/vn/StageFixture.h"

namespace {

using namespace Farlane;

class CharacterScreens : public stagetest::StageFixture {
 protected:
  CharacterScreens() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "generated");
    PutResource("Scripts/FAVOR.json", std::string_view(R"([{"CHAR_CODE": 2, "MAX": 100}, {"CHAR_CODE": 3, "MAX": 100}])"));
    PutResource("Scripts/ITEM.json", std::string_view(R"([{"INDEX": 601, "TYPE": 2}, {"INDEX": 602, "TYPE": 2},
        {"INDEX": 605, "TYPE": 2}, {"INDEX": 699, "TYPE": 2}, {"INDEX": 303, "TYPE": 1}])"));
    PutResource("Scripts/GIFT.json", std::string_view(R"([
        {"TARGET": [{"CHAR_CODE": 2}, {"CHAR_CODE": 3}], "FAVOR": 3, "ITEM_CODE": 601, "QTY": 1},
        {"TARGET": [{"CHAR_CODE": 2}], "FAVOR": 8, "ITEM_CODE": 602, "QTY": 1},
        {"TARGET": [{"CHAR_CODE": 4}], "FAVOR": 8, "ITEM_CODE": 605, "QTY": 1}])"));
    DataManager::Instance().Initialization();
    TextManager::Instance().LoadLocalTextFile("Scripts/STRING_LOCAL");
    if (auto server = host::Resources::Main().ReadText("Scripts/STRING_SERVER"))
      TextManager::Instance().LoadBundleTextFile(*server);
    PoolManager& pools = PoolManager::Instance();
    pools.Create<UIToast>(Constants::kPREFAB_UI_TOAST, 1);
    pools.Create<UIPopUp>(Constants::kPREFAB_UI_POPUP, 1);
    pools.Create<UICharPopUp>(Constants::kPREFAB_UI_CHAR_POPUP, 1);
    ComposeGame();
  }

  void SignIn(const std::string& document) { ASSERT_TRUE(DataManager::Instance().SetUserData(document, kLOGIN_TYPE::Guest)); }
  UIHotel* OpenHotel() {
    GameManager::Instance().Push<UIHotel>(UIHotel::kPREFAB_PATH);
    return GameManager::Instance().GetObject<UIHotel>();
  }
  UICharacterPopup* OpenGifts(int charCode) {
    GameManager::Instance().Push<UICharacterPopup>(UICharacterPopup::kPREFAB_PATH);
    UICharacterPopup* popup = GameManager::Instance().GetObject<UICharacterPopup>();
    if (popup) popup->UpdateUI(charCode);
    return popup;
  }
  template <class L>
  L* Shown() const {
    for (L* layer : LiveComponents<L>())
      if (layer->CacheSceneObject().activeSelf()) return layer;
    return nullptr;
  }
  std::string ToastText() const {
    const UIToast* toast = Shown<UIToast>();
    return toast && toast->m_Label ? toast->m_Label->text() : std::string("no toast");
  }
  static bool Shows(const host::SceneObject* o) { return o && o->activeSelf(); }
  static std::string Text(int n) { return TextManager::Instance().GetBundleText(n); }
};

TEST_F(CharacterScreens, RoomsOpenWithTheStoryAndARoomOpenedSinceShowsAtTheNextShowing) {
  SignIn(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1002}})");
  UIHotel* hotel = OpenHotel();
  ASSERT_NE(hotel, nullptr);
  ASSERT_EQ(hotel->Slots().size(), 4u);
  const bool lockedAt1002[] = {false, false, true, false};
  for (std::size_t i = 0; i < 4; ++i) {
    const UICharacterSlot* slot = hotel->Slots()[i];
    SCOPED_TRACE(slot->GetCharCode());
    EXPECT_EQ(slot->IsLock(), lockedAt1002[i]);
    EXPECT_EQ(Shows(&slot->m_SpirteLock->sceneObject()), lockedAt1002[i]);
    EXPECT_EQ(Shows(&slot->m_Label->sceneObject()), !lockedAt1002[i]);
    if (!lockedAt1002[i]) {
      EXPECT_EQ(slot->m_Label->text(), Text(slot->GetCharCode()));
    }
  }
  ASSERT_TRUE(DataManager::Instance().UpdateUserData(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003}})"));
  EXPECT_TRUE(hotel->Slots()[2]->IsLock()) << "nothing changes before the hotel is shown again";
  hotel->Show();
  EXPECT_FALSE(hotel->Slots()[2]->IsLock());
  EXPECT_EQ(hotel->Slots()[2]->m_Label->text(), Text(4));
}

TEST_F(CharacterScreens, AFullGaugeShowsItsMarkAndOnlyThen) {
  struct Case {
    int favor;
    float value;
    bool full;
  };
  for (const Case& c : {Case{150, 1.f, true}, Case{100, 1.f, true}, Case{99, 0.99f, false}, Case{0, 0.f, false}}) {
    SCOPED_TRACE(c.favor);
    SignIn(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003}, "FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": )" +
           std::to_string(c.favor) + "}}}");
    UIHotel* hotel = OpenHotel();
    ASSERT_NE(hotel, nullptr);
    hotel->Notify(NotifyValue::Of(UIHotel::kNOTIFY::UpdateFavor));
    const UICharacterSlot* proy = hotel->Slots()[0];
    EXPECT_FLOAT_EQ(proy->m_Slider->value(), c.value);
    EXPECT_EQ(Shows(proy->m_ObjectFavorFull), c.full);
    EXPECT_FALSE(Shows(hotel->Slots()[1]->m_ObjectFavorFull)) << "no record, no favor";
    GameManager::Instance().Pop<UIHotel>();
  }
}

TEST_F(CharacterScreens, ALockedRoomAnswersWithItsTextAndOpensNothing) {
  SignIn(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1001}})");
  UIHotel* hotel = OpenHotel();
  ASSERT_NE(hotel, nullptr);
  hotel->Slots()[2]->OnClickSlot();
  EXPECT_EQ(ToastText(), Text(12317));
  EXPECT_FALSE(GameManager::Instance().HasKey<UICharacterPopup>());
  hotel->Slots()[0]->OnClickSlot();
  ASSERT_TRUE(GameManager::Instance().HasKey<UICharacterPopup>());
  EXPECT_EQ(GameManager::Instance().GetObject<UICharacterPopup>()->CharCode(), 2);
}

TEST_F(CharacterScreens, OneGiftIsSelectedAtATimeAndTheGiveButtonFollowsTheSelection) {
  SignIn(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003},
             "ITEM_DATA": {"601": 2, "602": 1, "605": 1, "303": 4, "699": 0}})");
  UICharacterPopup* popup = OpenGifts(2);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->SlotList().size(), 3u) << "the gifts held, in the item list's order, none of quantity 0";
  UIGiftSlot& both = *popup->SlotList()[0];
  UIGiftSlot& hers = *popup->SlotList()[1];
  UIGiftSlot& jangs = *popup->SlotList()[2];
  EXPECT_EQ(both.m_LabelQty->text(), "2");
  EXPECT_FALSE(Shows(popup->m_ObjectGfitButton));
  EXPECT_TRUE(jangs.IsShaded());

  both.OnClickGift();
  EXPECT_TRUE(both.IsSelect());
  EXPECT_TRUE(Shows(popup->m_ObjectGfitButton));
  hers.OnClickGift();
  EXPECT_FALSE(both.IsSelect());
  EXPECT_TRUE(hers.IsSelect());
  EXPECT_TRUE(Shows(popup->m_ObjectGfitButton));
  hers.OnClickGift();
  EXPECT_FALSE(hers.IsSelect());
  EXPECT_FALSE(Shows(popup->m_ObjectGfitButton));

  jangs.OnClickGift();
  EXPECT_FALSE(jangs.IsSelect());
  EXPECT_EQ(ToastText(), Text(UIGiftSlot::kTEXT_NOT_FOR_HIM));
  EXPECT_FALSE(Shows(popup->m_ObjectGfitButton));
}

TEST_F(CharacterScreens, AGiftGivenBeforeAnswersWithItsTextAndSendsNothing) {
  SignIn(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003}, "ITEM_DATA": {"602": 1},
             "FAVOR_DATA": {"2": {"CHAR_CODE": 2, "MIN": 20, "GIFT_LIST": {"0": 602}}}})");
  UICharacterPopup* popup = OpenGifts(2);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->SlotList().size(), 1u);
  popup->SlotList()[0]->OnClickGift();
  popup->OnClickGift();
  RunFrames(3);
  EXPECT_EQ(ToastText(), Text(UIGiftSlot::kTEXT_ALREADY_GIVEN));
  EXPECT_EQ(NetworkManager::Instance().LoadingCount(), 0) << "no request is in flight";
  EXPECT_EQ(DataManager::Instance().GetItemCount(602), 1);
  EXPECT_NE(popup->Comment()->m_Label->text(), Text(18601)) << "no thanks for a gift not given";
}

TEST_F(CharacterScreens, AGiftItemWithoutAGiftRowIsLeftOutOfTheList) {
  SignIn(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003}, "ITEM_DATA": {"699": 3, "601": 1}})");
  UICharacterPopup* popup = OpenGifts(3);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->SlotList().size(), 1u);
  EXPECT_EQ(popup->SlotList()[0]->Gift().ITEM_CODE, 601);
  EXPECT_FALSE(Shows(popup->m_EmptyGift));

  SignIn(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003}, "ITEM_DATA": {"699": 3}})");
  popup->Notify(NotifyValue::Of(UICharacterPopup::kNOTIFY::Refresh));
  EXPECT_TRUE(popup->SlotList().empty());
}

TEST_F(CharacterScreens, ThePopUpGreetsAndThanksInTheCharactersOwnWords) {
  SignIn(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1003}})");
  UICharacterPopup* popup = OpenGifts(4);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->Comment(), nullptr);
  const std::string greeting = popup->Comment()->m_Label->text();
  bool known = false;
  for (int r = 0; r < UICharacterPopup::kGREETINGS; ++r) known = known || greeting == Text(41400 + r);
  EXPECT_TRUE(known) << greeting;
  EXPECT_TRUE(Shows(popup->m_EmptyGift)) << "no gifts held";
  popup->Notify(NotifyValue::Of(UICharacterPopup::kNOTIFY::UpdateGiftComment));
  EXPECT_EQ(popup->Comment()->m_Label->text(), Text(18603));
}

TEST_F(CharacterScreens, SpecialModeIsOneStateThatEverySwitchSetsAndClosingTheHotelEnds) {
  SignIn(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 2201}, "PLAYER_CLOTHES": 17002})");
  UIHotel* hotel = OpenHotel();
  ASSERT_NE(hotel, nullptr);
  const StoryScreens& screens = InstalledStoryScreens();
  ASSERT_TRUE(screens.startSpecialMode && screens.isSpecialMode && screens.leaveSpecialMode);

  screens.startSpecialMode();
  ASSERT_TRUE(screens.isSpecialMode());
  EXPECT_TRUE(GameManager::Instance().HasKey<UISpecialMode>());
  EXPECT_TRUE(Shows(hotel->m_ObjectPlayerCharacter));
  EXPECT_EQ(hotel->m_TexturePlayerClothes->m_Path, "Textures/Lobby/17002");
  hotel->SetSpecialMode(true);
  hotel->Notify(NotifyValue::Of(UIHotel::kNOTIFY::ModeSwitching));
  hotel->Notify(NotifyValue::Of(UIHotel::kNOTIFY::ModeSwitching));
  EXPECT_TRUE(hotel->SpecialMode()) << "a switch to the state already on, or a pair of switches, keeps it on";

  screens.leaveSpecialMode();
  EXPECT_FALSE(hotel->SpecialMode());
  EXPECT_FALSE(GameManager::Instance().HasKey<UISpecialMode>());
  EXPECT_FALSE(Shows(hotel->m_ObjectPlayerCharacter));
  screens.leaveSpecialMode();
  EXPECT_FALSE(hotel->SpecialMode()) << "leaving twice does not turn it back on";

  screens.startSpecialMode();
  ASSERT_TRUE(GameManager::Instance().HasKey<UISpecialMode>());
  GameManager::Instance().Pop<UIHotel>();  // as the title's reset closes the lobby's layers
  EXPECT_FALSE(GameManager::Instance().HasKey<UISpecialMode>()) << "no hint outlives the hotel";
  EXPECT_FALSE(screens.isSpecialMode());
}

TEST_F(CharacterScreens, ARoomInSpecialModeHidesTheHintAndOffersNothingWithoutAnOpenEpisode) {
  SignIn(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 2201}})");
  UIHotel* hotel = OpenHotel();
  ASSERT_NE(hotel, nullptr);
  InstalledStoryScreens().startSpecialMode();
  UISpecialMode* hint = GameManager::Instance().GetObject<UISpecialMode>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->m_Label->text(), Text(UISpecialMode::kTEXT_HINT));
  hotel->Slots()[1]->OnClickSlot();
  EXPECT_FALSE(Shows(hint->m_ObjectTextBox));
  EXPECT_EQ(hint->CharCode(), 3);
  EXPECT_EQ(Shown<UICharPopUp>(), nullptr) << "without the episode table nothing is offered";
  EXPECT_FALSE(GameManager::Instance().HasKey<UICharacterPopup>()) << "special mode never opens the gift pop-up";
}

TEST_F(CharacterScreens, TheCriticalOfferAsksBeforeGoingOnOnlyWithTheOutfitBought) {
  SignIn(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1010}})");
  const StoryScreens& screens = InstalledStoryScreens();
  ASSERT_TRUE(screens.showCriticalPopUp);
  DirectionSEQData next;
  next.INDEX = 1011;
  const If clothes{static_cast<int>(kIF_TYPE::Clothes), 17003, 1};
  struct Case {
    bool purchased;
    int upCaption;
    bool asks;
  };
  for (const Case& c :
       {Case{false, UICharPopUp::kTEXT_TO_CLOSET, false}, Case{true, UICharPopUp::kTEXT_TO_CLOSET_BOUGHT, true}}) {
    SCOPED_TRACE(c.purchased);
    screens.showCriticalPopUp(c.purchased, clothes, next);
    UICharPopUp* popUp = Shown<UICharPopUp>();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->m_LabelUpButton->text(), Text(c.upCaption));
    EXPECT_EQ(popUp->m_LabelNotice->text(), Text(UICharPopUp::kTEXT_CRITICAL_NOTICE));
    EXPECT_NE(popUp->m_LabelCharacterText->text().find(Text(17003)), std::string::npos) << "the outfit is named";
    EXPECT_EQ(popUp->DirectionData().INDEX, 1011);
    popUp->OnClickDown();
    RunFrames(2);
    EXPECT_EQ(Shown<UICharPopUp>(), nullptr) << "a button closes the dialog";
    const UIPopUp* question = Shown<UIPopUp>();
    EXPECT_EQ(question != nullptr, c.asks);
    if (question) {
      EXPECT_EQ(question->m_LabelText->text(), Text(UICharPopUp::kTEXT_CONTINUE_QUESTION));
      const_cast<UIPopUp*>(question)->OnEscapeEvent();
    }
  }
}

TEST_F(CharacterScreens, TheFavorHintHasOneGoldButtonAndTheNextUseGetsBothButtonsBack) {
  SignIn(R"({"PLAYER_EPISODE_DATA": {"DIRECTION_INDEX": 1010}})");
  const StoryScreens& screens = InstalledStoryScreens();
  ASSERT_TRUE(screens.showFavorPopUp);
  screens.showFavorPopUp(3);
  UICharPopUp* popUp = Shown<UICharPopUp>();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->m_LabelCharacterText->text(), Text(18803));
  EXPECT_EQ(popUp->m_LabelNotice->text(), Text(UICharPopUp::kTEXT_FAVOR_NOTICE));
  EXPECT_FALSE(Shows(popUp->m_ObjectUpButton));
  EXPECT_EQ(popUp->m_SpriteDownButton->spriteName(), "bt_gold");
  EXPECT_EQ(popUp->m_LabelDownButton->text(), Text(UICharPopUp::kTEXT_TO_HOTEL));
  popUp->OnEscapeEvent();
  EXPECT_EQ(Shown<UICharPopUp>(), nullptr) << "the back key closes it";

  screens.showCriticalPopUp(false, If{static_cast<int>(kIF_TYPE::Clothes), 17003, 1}, DirectionSEQData{});
  popUp = Shown<UICharPopUp>();
  ASSERT_NE(popUp, nullptr);
  EXPECT_TRUE(Shows(popUp->m_ObjectUpButton));
  EXPECT_EQ(popUp->m_SpriteDownButton->spriteName(), "bt_gray");
}

}  // namespace
