// The mail box with its pop-ups on the real layer stack: the received line of each mail, take
// one and take all with the rewards added up, the choice boxes opened first and the random
// pieces shown one after the other, delete and delete all, and a failed take that leaves the
// box as it was.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "data/DataManager.h"
#include "framework/PoolManager.h"
#include "host/Device.h"
#include "screens/common/UIItemPopUp.h"
#include "screens/common/UIItemSlot.h"
#include "screens/common/UISelectItemPopUp.h"
#include "screens/mail/MailRules.h"
#include "screens/mail/UIMail.h"
#include "screens/mail/UIMailPopup.h"
#include "screens/mail/UIMailSlot.h"
#include "ui/Label.h"
#include "ui/TouchArea.h"
#include "unit/screens/mail/MailFixture.h"

namespace {

using mailtest::kNow;
constexpr std::int64_t kDayMs = 86'400'000;

// A mail of `type` sent `daysAgo` days before kNow, with rewards "code:qty,...".
std::string Mail(int id, int type, double daysAgo, std::string_view rewards, std::int64_t obtained = 0) {
  std::string list;
  for (std::string_view rest = rewards; !rest.empty();) {
    const std::string_view one = rest.substr(0, rest.find(','));
    rest.remove_prefix(std::min(rest.size(), one.size() + 1));
    const std::size_t colon = one.find(':');
    list +=
        fmt::format(R"({}{{"ITEM_CODE": {}, "QTY": {}}})", list.empty() ? "" : ",", one.substr(0, colon), one.substr(colon + 1));
  }
  const std::int64_t start = kNow - static_cast<std::int64_t>(daysAgo * kDayMs);
  return fmt::format(
      R"("{0}": {{"MAIL_ID": {0}, "TYPE": {1}, "STDT": {2}, "EDDT": {3}, "OBTAIN_DT": {4}, "REWARD": [{5}],
          "LOCALIZATION": [{{"LANGUAGE": "English", "TITLE": "Mail {0}", "MESSAGE": "Message {0}"}}]}})",
      id, type, start, type == 2 ? start + 7 * kDayMs : 0, obtained, list);
}

std::string Player(std::initializer_list<std::string> mails) {
  std::string joined;
  for (const std::string& m : mails) joined += (joined.empty() ? "" : ",") + m;
  return R"({"ITEM_DATA": {"305": 10, "304": 1}, "MAIL": {)" + joined + "}}";
}

// A touch on an item slot as the player makes it: through the touch target its template binds.
void Touch(UIItemSlot& slot) {
  ui::TouchArea* touch = slot.sceneObject().GetComponent<ui::TouchArea>();
  ASSERT_NE(touch, nullptr);
  EXPECT_TRUE(touch->Click());
}

class MailBox : public mailtest::MailFixture {
 protected:
  UIMail* OpenBox(std::string_view document) {
    Start(document);
    UIMail::Open();
    Frames();
    return game().GetObject<UIMail>();
  }
  UIMailPopup* PopUp() { return game().GetObject<UIMailPopup>(); }
  std::vector<std::pair<int, int>> SlotItems(const std::vector<UIItemSlot*>& slots) {
    std::vector<std::pair<int, int>> items;
    for (const UIItemSlot* s : slots) items.emplace_back(s->ItemCode(), s->QTY());
    return items;
  }
};

TEST(MailRules, TheReceivedLineWarnsUnderHalfADayLeftAndHidesForMailsThatDoNotExpire) {
  struct Case {
    int type;
    double remain;
    bool shown, warning;
  };
  for (const Case& c : {Case{2, 0.4 * 86400, true, true}, Case{2, 4 * 86400, true, false}, Case{2, 43200, true, false},
                        Case{1, 0, false, true}}) {
    SCOPED_TRACE(c.remain);
    MailData mail;
    mail.TYPE = c.type;
    const mail::ReceivedLook look = mail::ReceivedLookFor(mail, c.remain);
    EXPECT_EQ(look.shown, c.shown);
    EXPECT_EQ(look.warning, c.warning);
  }
}

TEST_F(MailBox, EveryMailHasItsLineWithItsReceivedDateInRedWhenItRunsOutWithinHalfADay) {
  UIMail* box = OpenBox(Player({Mail(1, 2, 6.6, "305:100"), Mail(2, 2, 3, "305:100"), Mail(3, 1, 0, "")}));
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->Slots().size(), 3u);
  EXPECT_TRUE(box->m_Popup->activeSelf());
  EXPECT_FALSE(box->m_ObjectEmptyLabel->activeSelf());
  const std::vector<UIMailSlot*>& slots = box->Slots();
  EXPECT_EQ(slots[0]->m_LabelReceive->color(), (host::Color{1, 0, 0, 1}));
  EXPECT_EQ(slots[1]->m_LabelReceive->color(), (host::Color{0, 0, 0, 1}));
  EXPECT_FALSE(slots[2]->m_LabelReceive->sceneObject().activeSelf());
  EXPECT_EQ(slots[0]->m_LabelTitle->text(), "Mail 1");
  EXPECT_TRUE(slots[0]->m_New->activeSelf());
  // One line under the other.
  for (std::size_t i = 1; i < slots.size(); ++i)
    EXPECT_LT(slots[i]->transform().localPosition().y, slots[i - 1]->transform().localPosition().y) << i;
}

TEST_F(MailBox, OpeningTheBoxRemovesTheExpiredMailsFirst) {
  UIMail* box = OpenBox(Player({Mail(1, 2, 8, "305:100"), Mail(2, 2, 1, "305:100")}));
  ASSERT_NE(box, nullptr);
  ASSERT_FALSE(Packets().empty());
  EXPECT_EQ(boost::json::serialize(Packets().front()), R"({"MAIL":{"1":null}})");
  ASSERT_EQ(box->Slots().size(), 1u);
  EXPECT_EQ(box->Slots()[0]->GetData().MAIL_ID, 2);
}

TEST_F(MailBox, TakeAllAddsTheRewardsUpByItemAndTakesThemInOneRequest) {
  UIMail* box = OpenBox(Player({Mail(1, 2, 1, "305:100"), Mail(2, 2, 1, "305:100,304:1"), Mail(3, 2, 1, "305:5", kNow)}));
  ASSERT_NE(box, nullptr);
  box->OnClickObtainAll();
  Frames();
  UIMailPopup* popUp = PopUp();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->State(), UIMailPopup::kSTATE::Obtain);
  EXPECT_EQ(SlotItems(popUp->ItemSlots()), (std::vector<std::pair<int, int>>{{305, 200}, {304, 1}}));
  EXPECT_EQ(popUp->m_LabelTitle->text(), BundleText(12007));
  const std::size_t before = Packets().size();
  popUp->OnClickObtain();
  Frames();
  ASSERT_EQ(Packets().size(), before + 1);
  const boost::json::object taken = Packets().back();
  EXPECT_EQ(taken.at("ITEM_DATA"), boost::json::parse(R"({"305": 210, "304": 2})"));
  EXPECT_TRUE(taken.at("MAIL").as_object().contains("1") && taken.at("MAIL").as_object().contains("2"));
  EXPECT_FALSE(taken.at("MAIL").as_object().contains("3")) << "a taken mail is not taken again";
  EXPECT_EQ(PopUp(), nullptr);
  EXPECT_EQ(data().GetItemCount(305), 210);
}

TEST_F(MailBox, ChoiceBoxesAreOpenedOneAfterTheOtherBeforeTheTakeAndReplacedByWhatWasChosen) {
  UIMail* box = OpenBox(Player({Mail(1, 2, 1, "802:1,801:1,305:50"), Mail(2, 2, 1, "802:1")}));
  ASSERT_NE(box, nullptr);
  box->OnClickObtainAll();
  Frames();
  ASSERT_NE(PopUp(), nullptr);
  const std::size_t before = Packets().size();
  PopUp()->OnClickObtain();
  Frames();
  UISelectItemPopUp* choice = game().GetObject<UISelectItemPopUp>();
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(Packets().size(), before) << "nothing is taken before the boxes are open";

  // The first box of kind 802 allows two picks: a third is refused, too few cannot be taken.
  ASSERT_EQ(choice->Box().INDEX, 802);
  ASSERT_EQ(choice->ItemSlots().size(), 3u);
  // A slot of a reward list elsewhere is not one of the box's: touching it picks nothing.
  UIItemSlot* elsewhere = Farlane::PoolManager::Instance().Pop<UIItemSlot>();
  ASSERT_NE(elsewhere, nullptr);
  elsewhere->UpdateUI(305, 50);
  Touch(*elsewhere);
  EXPECT_FALSE(elsewhere->IsActive());
  EXPECT_EQ(choice->SelectedCount(), 0);
  elsewhere->DisposeObject();
  Touch(*choice->ItemSlots()[0]);
  choice->OnClickReceive();
  Frames(1);
  EXPECT_EQ(Toasts().back(), BundleText(21009));
  Touch(*choice->ItemSlots()[1]);
  Touch(*choice->ItemSlots()[2]);
  Frames(1);
  EXPECT_EQ(Toasts().back(), BundleText(21008));
  EXPECT_EQ(choice->SelectedCount(), 2);
  EXPECT_EQ(choice->m_LabelSelectCount->text(), "Picked 2/2");
  // Unpicking frees a pick.
  Touch(*choice->ItemSlots()[1]);
  Touch(*choice->ItemSlots()[2]);
  choice->OnClickReceive();  // 302 x3 and 305 x100
  // The second box of the same kind, then the 801 box; the slots come back from the pool unpicked.
  ASSERT_EQ(choice->Box().INDEX, 802);
  for (const UIItemSlot* slot : choice->ItemSlots()) {
    EXPECT_FALSE(slot->IsActive());
    EXPECT_FALSE(slot->m_ObjectActive->activeSelf());
  }
  Touch(*choice->ItemSlots()[0]);
  Touch(*choice->ItemSlots()[1]);
  choice->OnClickReceive();  // 302 x3 and 304 x10
  ASSERT_EQ(choice->Box().INDEX, 801);
  Touch(*choice->ItemSlots()[1]);
  choice->OnClickReceive();  // 304 x10
  Frames();
  EXPECT_EQ(game().GetObject<UISelectItemPopUp>(), nullptr);
  ASSERT_EQ(Packets().size(), before + 1);
  // 305: 10 + 50 + 100; 302: 3 + 3; 304: 1 + 10 + 10; no box is granted.
  EXPECT_EQ(Packets().back().at("ITEM_DATA"), boost::json::parse(R"({"305": 160, "302": 6, "304": 21})"));
}

TEST_F(MailBox, LeavingTheChoiceBoxesTakesNothing) {
  UIMail* box = OpenBox(Player({Mail(1, 2, 1, "802:1")}));
  ASSERT_NE(box, nullptr);
  box->Slots()[0]->OnClickShow();
  Frames();
  ASSERT_NE(PopUp(), nullptr);
  const std::size_t before = Packets().size();
  PopUp()->OnClickObtain();
  Frames(1);
  ASSERT_NE(game().GetObject<UISelectItemPopUp>(), nullptr);
  game().GetObject<UISelectItemPopUp>()->OnEscapeEvent();
  Frames();
  EXPECT_EQ(Packets().size(), before);
  ASSERT_NE(PopUp(), nullptr);
  EXPECT_EQ(SlotItems(PopUp()->ItemSlots()), (std::vector<std::pair<int, int>>{{802, 1}}));
}

TEST_F(MailBox, RandomPiecesAreDrawnBeforeTheTakeAndShownOneAfterTheOther) {
  UIMail* box = OpenBox(Player({Mail(1, 2, 1, "430:2")}));
  ASSERT_NE(box, nullptr);
  box->Slots()[0]->OnClickShow();
  Frames();
  ASSERT_NE(PopUp(), nullptr);
  PopUp()->OnClickObtain();
  Frames();
  const boost::json::object items = Packets().back().at("ITEM_DATA").as_object();
  int pieces = 0;
  for (const auto& [code, qty] : items) {
    EXPECT_TRUE(code == "401" || code == "402") << code;
    pieces += static_cast<int>(qty.as_int64());
  }
  EXPECT_EQ(pieces, 2);
  for (int shown = 0; shown < 2; ++shown) {
    SCOPED_TRACE(shown);
    ASSERT_NE(PopUp(), nullptr) << "the mail stays open until every piece was shown";
    UIItemPopUp* piece = game().GetObject<UIItemPopUp>();
    ASSERT_NE(piece, nullptr);
    piece->OnClickConfirm();
    Frames();
  }
  EXPECT_EQ(PopUp(), nullptr);
}

TEST_F(MailBox, ATakenMailOffersItsDeletionAndDeleteAllRemovesOnlyTakenMails) {
  UIMail* box = OpenBox(Player({Mail(1, 2, 1, "305:1", kNow), Mail(2, 2, 1, "305:1"), Mail(3, 1, 0, "")}));
  ASSERT_NE(box, nullptr);
  box->Slots()[0]->OnClickShow();
  Frames();
  ASSERT_NE(PopUp(), nullptr);
  EXPECT_TRUE(PopUp()->m_Remove->activeSelf());
  EXPECT_FALSE(PopUp()->m_Obtain->activeSelf());
  PopUp()->OnEscapeEvent();
  Frames();
  box->OnClickRemoveAll();
  Frames();
  EXPECT_EQ(boost::json::serialize(Packets().back()), R"({"MAIL":{"1":null}})");
  ASSERT_EQ(box->Slots().size(), 2u);
  // What is left cannot be deleted: unread rewards and a message.
  box->OnClickRemoveAll();
  Frames(1);
  EXPECT_EQ(Toasts().back(), BundleText(12000));
}

TEST_F(MailBox, AnEmptyBoxSaysSoAndHasNothingToTakeOrDelete) {
  UIMail* box = OpenBox(Player({}));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->m_ObjectEmptyLabel->activeSelf());
  box->OnClickRemoveAll();
  Frames(1);
  EXPECT_EQ(Toasts().back(), BundleText(12002));
  box->OnClickObtainAll();
  Frames(1);
  EXPECT_EQ(Toasts().back(), BundleText(12004));
  EXPECT_EQ(PopUp(), nullptr);
}

TEST_F(MailBox, ARefusedTakeLeavesTheMailAndItsPopUpAsTheyWere) {
  UIMail* box = OpenBox(Player({Mail(1, 2, 1, "305:100")}));
  ASSERT_NE(box, nullptr);
  box->Slots()[0]->OnClickShow();
  Frames();
  ASSERT_NE(PopUp(), nullptr);
  RefuseUpdates();
  PopUp()->OnClickObtain();
  Frames();
  ASSERT_NE(PopUp(), nullptr);
  EXPECT_TRUE(PopUp()->m_Obtain->activeSelf());
  EXPECT_EQ(data().GetItemCount(305), 10);
  EXPECT_EQ(data().GetMailData(1)->OBTAIN_DT, 0);
  // The server answers again: the same pop-up takes the mail.
  EchoUpdates();
  PopUp()->OnClickObtain();
  Frames();
  EXPECT_EQ(PopUp(), nullptr);
  EXPECT_EQ(data().GetItemCount(305), 110);
}

TEST_F(MailBox, ATakenMailOpensItsLinkOnlyWhenItIsAWebAddress) {
  std::vector<std::string> opened;
  host::Device::SetLinkOpener([&opened](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  struct Case {
    const char* link;
    bool opens;
  };
  for (const Case& c :
       {Case{"https://example.com/spring", true}, Case{"http://example.com/a", true}, Case{"file:///etc/passwd", false},
        Case{"javascript:alert(1)", false}, Case{"intent://scan#Intent;end", false}}) {
    SCOPED_TRACE(c.link);
    opened.clear();
    std::string mail = Mail(1, 2, 1, "305:1");
    const std::string plain = R"("MESSAGE": "Message 1")";
    mail.replace(mail.find(plain), plain.size(), plain + R"(, "OPEN_URL": ")" + std::string(c.link) + "\"");
    UIMail* box = OpenBox(Player({mail}));
    ASSERT_NE(box, nullptr);
    box->Slots()[0]->OnClickShow();
    Frames();
    ASSERT_NE(PopUp(), nullptr);
    PopUp()->OnClickObtain();
    Frames();
    EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
    game().Pop<UIMail>();
    Frames(1);
  }
  host::Device::SetLinkOpener({});
}

}  // namespace
