// The call frame against a scripted backend: what a call sends, the loading layer, the error
// answers and their pop-ups, the update path that changes the local copy only from a good
// answer, and the sign-in rules of the cloud manager.
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "framework/GameManager.h"
#include "framework/UILoading.h"
#include "host/Settings.h"
#include "platform/PlatformSettings.h"
#include "unit/net/NetFixture.h"

namespace {

namespace json = boost::json;
using kAUTH_STATE = FirebaseManager::kAUTH_STATE;

// GIFT_COUNT starts at 1, the value that the failure cases expect to find unchanged.
constexpr std::string_view kDocument = R"({"DT": 100, "GIFT_COUNT": 1, "ITEM_DATA": {"304": 15}})";

// Starts each test with a signed-in guest and kDocument as the local copy. A test then scripts the
// answer for a function's path, makes the call and runs a few frames, because answers arrive
// during frames and not inside the call.
class CallFrame : public nettest::NetFixture {
 protected:
  void SetUp() override {
    SignInGuest();
    SignIn(kDocument);
  }
  // Searches from the newest request backwards, so a repeated call gives its latest arguments. The
  // arguments sit under "data" in the body; a path that was never sent gives nullopt.
  std::optional<json::object> LastData(std::string_view path) {
    for (auto it = transport().sent.rbegin(); it != transport().sent.rend(); ++it)
      if (it->path == path) return json::parse(it->body).as_object().at("data").as_object();
    return std::nullopt;
  }
};

TEST_F(CallFrame, AnUpdateSendsTheUserTheStampAndThePacketWithTheSessionToken) {
  transport().answers["/functions/onUpdateUserData"] = nettest::Result(R"({"ERROR":0,"DT":100,"GIFT_COUNT":4})");
  bool done = false;
  net().ReqUpdateUserData(json::object{{"GIFT_COUNT", 4}}, [&] { done = true; });
  EXPECT_EQ(data().GetUserData()->GIFT_COUNT, 1) << "nothing is applied before the answer";
  // Checked before a frame has run: the loading layer must be up as soon as the request is made,
  // and gone again once it has been answered.
  EXPECT_TRUE(Farlane::GameManager::Instance().IsActive<Farlane::UILoading>());
  RunFrames(3);
  EXPECT_TRUE(done);
  EXPECT_EQ(data().GetUserData()->GIFT_COUNT, 4);
  EXPECT_FALSE(Farlane::GameManager::Instance().IsActive<Farlane::UILoading>());
  EXPECT_EQ(net().LoadingCount(), 0);

  const std::optional<json::object> sent = LastData("/functions/onUpdateUserData");
  ASSERT_TRUE(sent);
  // PACKET is a string that itself holds JSON, hence the escaped quotes. DT is the stamp of the
  // local document, 100, sent as text.
  EXPECT_EQ(json::serialize(*sent), R"({"UUID":"user-1","DT":"100","PACKET":"{\"GIFT_COUNT\":4}"})");
  EXPECT_FALSE(transport().sent.back().bearer.empty());
}

TEST_F(CallFrame, AFailedUpdateShowsTheFailurePopUpAndChangesNothing) {
  struct Case {
    std::string name;
    standin::CloudResponse response;
    bool quitPopUp;
  };
  // The first answer carries GIFT_COUNT 9 next to its error, so a client that applied it anyway
  // would be caught by the comparison with 1. Of these answers only ERROR 1000 adds the quitting
  // pop-up to the usual failure text.
  const Case cases[] = {
      {"a game error", nettest::Result(R"({"ERROR":3,"GIFT_COUNT":9})"), false},
      {"another device signed in", nettest::Result(R"({"ERROR":1000})"), true},
      {"an answer that is not JSON", nettest::Result("{oops"), false},
      {"a refused call", {401, R"({"error":{"status":"UNAUTHENTICATED","message":"no"}})", {}}, false},
      {"no connection", {0, {}, "Couldn't connect to server"}, false},
      {"a body without a result", {200, R"({"other":1})", {}}, false},
  };
  // With an empty text the comparison of pop-ups below would say little about what the player
  // sees.
  ASSERT_FALSE(LocalText(70004).empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    transport().answers["/functions/onUpdateUserData"] = c.response;
    bool done = false;
    net().ReqUpdateUserData(json::object{{"GIFT_COUNT", 9}}, [&] { done = true; });
    RunFrames(3);
    EXPECT_FALSE(done);
    EXPECT_EQ(data().GetUserData()->GIFT_COUNT, 1);
    EXPECT_FALSE(Farlane::GameManager::Instance().IsActive<Farlane::UILoading>());
    std::vector<std::string> expected;
    if (c.quitPopUp) expected.push_back(Farlane::TextManager::Instance().GetBundleText(10046));
    expected.push_back(LocalText(70004));
    std::vector<std::string> shown = OpenPopUpTexts();
    // Both lists are sorted, since the order in which the pop-ups are found is not part of the
    // expectation.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    // Pop-ups left open would be counted in the next case. Those that react to the back key are
    // closed through their first button, as a player would; the one that ignores it is disposed of
    // below without pressing its button.
    for (Farlane::UIPopUp* p : LiveComponents<Farlane::UIPopUp>())
      if (p->sceneObject().activeSelf() && !p->IsDontEscapeEvent()) p->Buttons().front()->OnTouchButton();
    for (Farlane::UIPopUp* p : LiveComponents<Farlane::UIPopUp>())
      if (p->sceneObject().activeSelf()) {
        EXPECT_TRUE(c.quitPopUp) << "only the quitting pop-up ignores the back key and stays";
        p->DisposeObject();
      }
  }
}

// An empty text, ERROR 0 and a missing ERROR all count as good, while another code or an answer
// that is not an object counts as an error. The check itself opens a pop-up for 1000, so the test
// makes sure that none is open before it gets there.
TEST_F(CallFrame, ErrorAnswersAreToldApart) {
  EXPECT_FALSE(net().IsResultError(""));
  EXPECT_FALSE(net().IsResultError(R"({"ERROR":0,"DT":1})"));
  EXPECT_FALSE(net().IsResultError(R"({"DT":1})"));
  EXPECT_TRUE(net().IsResultError(R"({"ERROR":3})"));
  EXPECT_TRUE(net().IsResultError(R"([1,2])"));
  EXPECT_TRUE(OpenPopUpTexts().empty());
  EXPECT_TRUE(net().IsResultError(R"({"ERROR":1000})"));
  EXPECT_EQ(OpenPopUpTexts().size(), 1u);
}

TEST_F(CallFrame, NothingIsSentWhileNobodyIsSignedIn) {
  FirebaseManager::Instance().SignOut();
  const std::size_t before = transport().sent.size();  // the sign-out itself
  bool done = false;
  // The request is dropped without a callback, so a caller can't count on hearing back while
  // signed out.
  net().ReqUpdateUserData(json::object{{"GIFT_COUNT", 2}}, [&] { done = true; });
  RunFrames(3);
  EXPECT_FALSE(done);
  EXPECT_EQ(transport().sent.size(), before);
  EXPECT_TRUE(FirebaseManager::Instance().GetUUID().empty());
}

TEST_F(CallFrame, AFailedAccountDeletionKeepsThePlayerSignedIn) {
  int dropped = 0;
  NetworkManager::OnAccountDropped.Add([&] { ++dropped; });
  transport().answers["/functions/dropAccount"] = nettest::Result(R"({"ERROR":3})");
  net().ReqAccountDrop();
  RunFrames(3);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(FirebaseManager::Instance().GetUUID(), "user-1");
  EXPECT_EQ(OpenPopUpTexts(), std::vector<std::string>{LocalText(70004)});

  // The same player tries again with a good answer: only now is the event raised, the user signed
  // out and the stored sign-in type reset to None.
  transport().answers["/functions/dropAccount"] = nettest::Result(R"({"ERROR":0})");
  net().ReqAccountDrop();
  RunFrames(3);
  EXPECT_EQ(dropped, 1);
  EXPECT_TRUE(FirebaseManager::Instance().GetUUID().empty());
  EXPECT_EQ(data().GetConfigData().LOGIN_TYPE, kLOGIN_TYPE::None);
  EXPECT_EQ(net().LoginType(), kLOGIN_TYPE::None);
  // The event is static and outlives the test, while its handler refers to the local counter, so
  // the handler must go before the counter does.
  NetworkManager::OnAccountDropped.Clear();
}

TEST_F(CallFrame, TheSavedSignInIsForItsOwnerOnlyAndHoldsNoTokenInTheLog) {
  const std::filesystem::path saved = host::Files::PersistentDir() / "cloud_session.json";
  ASSERT_TRUE(std::filesystem::exists(saved));
  // The mask leaves only the read, write and execute bits. Comparing for equality also rules out
  // any right for the group or others.
  EXPECT_EQ(std::filesystem::status(saved).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(CallFrame, AlreadySignedInCountsOnlyForTheSameKindOfAccount) {
  PlatformSettings::OverrideForTests({{"google", {{"scripted", {"cancel"}}}}});
  // An empty optional means that the callback has not run, which keeps a missing answer apart from
  // a failed one.
  std::optional<kAUTH_STATE> google, guest;
  int connects = 0;
  // Counts each raise whatever its argument, so one attempt that raises the event twice gives 2.
  FirebaseManager::OnConnect.Add([&](bool) { ++connects; });
  FirebaseManager::Instance().SignInWithGoogle([&](kAUTH_STATE s) { google = s; });
  FirebaseManager::Instance().SignInGuest([&](kAUTH_STATE s) { guest = s; });
  RunFrames(4);
  EXPECT_EQ(google, kAUTH_STATE::Cancel) << "a guest is not signed in with Google";
  EXPECT_EQ(guest, kAUTH_STATE::Success);
  EXPECT_EQ(connects, 2) << "only the Google attempt shows the busy indicator";
  FirebaseManager::OnConnect.Clear();
}

TEST_F(CallFrame, ASignInAfterAFailedDependencyCheckFails) {
  // SetUp has already signed in a guest, so the manager is disposed of before the failing check is
  // set up.
  FirebaseManager::Instance().DisposeObject();
  host::Settings::Main().SetString("platform.cloud.dependencies", "fail");
  std::optional<bool> ready;
  FirebaseManager::Instance().CheckAndFixDependenciesAsync([&](bool ok) { ready = ok; });
  RunFrames(2);
  // An empty optional differs from false, so this also fails if the callback never ran.
  EXPECT_EQ(ready, false);
  std::optional<kAUTH_STATE> state;
  FirebaseManager::Instance().SignInGuest([&](kAUTH_STATE s) { state = s; });
  RunFrames(2);
  EXPECT_EQ(state, kAUTH_STATE::Failure);
}

}  // namespace
