// One round trip against the real server binary of this build: a guest signs up, the whole
// document is fetched, and one update is applied on both sides.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/TextManager.h"
#include "host/Settings.h"
#include "unit/net/NetFixture.h"

extern char** environ;

namespace {

// The server on a free loopback port, stopped when this goes.
class ServerProcess {
 public:
  ServerProcess(const std::string& binary, const std::filesystem::path& folder, bool testIdentityProvider = false) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string db = "sqlite:" + (folder / "server.sqlite").string();
    const std::string dataDir = folder.string();
    std::vector<std::string> args = {binary, "--listen", "127.0.0.1:0", "--db", db, "--data-dir", dataDir,
                                     "--log-level", "warn"};
    if (testIdentityProvider) args.emplace_back("--test-identity-provider");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&m_Pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
      m_Pid = -1;
      ::close(out[0]);
      return;
    }
    // The first line is "listening on HOST:PORT".
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    constexpr std::string_view kPrefix = "listening on ";
    if (line.rfind(kPrefix, 0) == 0) m_Url = "http://" + line.substr(kPrefix.size());
  }
  ~ServerProcess() {
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGTERM);
    int status = 0;
    ::waitpid(m_Pid, &status, 0);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  const std::string& url() const { return m_Url; }

 private:
  pid_t m_Pid = -1;
  std::string m_Url;
};

class ServerRoundTrip : public nettest::NetFixture {
 protected:
  // Runs frames until `done` holds, for at most ten seconds of real time.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // The SDK made ready against the server at `url`.
  void Connect(const std::string& url) {
    standin::CloudSdk::Main().SetTransport(standin::MakeHttpTransport(url));
    FirebaseManager::Instance().Initialization();
    FirebaseManager::Instance().CheckAndFixDependenciesAsync({});
    RunFrames(2);
  }
  frametest::TempFolder m_ServerFolder;
};

TEST_F(ServerRoundTrip, AGuestSignsUpFetchesTheDocumentAndUpdatesIt) {
  const std::string binary = GLIMMERHAVEN_SERVER_BIN;
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "no server binary at " << binary;
  ServerProcess server(binary, m_ServerFolder.path());
  ASSERT_FALSE(server.url().empty()) << "the server did not say where it listens";
  Connect(server.url());
  FirebaseManager& firebase = FirebaseManager::Instance();
  std::optional<NetworkManager::kSIGN_IN> signIn;
  NetworkManager::OnSignIn.Add([&](NetworkManager::kSIGN_IN s) { signIn = s; });
  net().ReqLogin(kLOGIN_TYPE::Guest);
  ASSERT_TRUE(RunUntil([&] { return signIn.has_value(); }));
  ASSERT_EQ(signIn, NetworkManager::kSIGN_IN::SignInSuccess);
  EXPECT_EQ(net().LoginType(), kLOGIN_TYPE::Guest);
  ASSERT_NE(data().GetUserData(), nullptr);
  EXPECT_GT(data().GetUserData()->DT, 0);
  EXPECT_FALSE(firebase.GetUUID().empty());

  const int rubies = data().GetItemCount(304);
  std::optional<NetworkManager::Packet> items = net().ReqItemUpdate(304, 5, NetworkManager::kSHORTAGE::lobby);
  ASSERT_TRUE(items);
  NetworkManager::Packet packet{{"ITEM_DATA", *items}, {"LOG", net().ReqLogUpdate(kLOG_ITEM_USED::SHOP, 304, 5)}};
  bool applied = false;
  net().ReqUpdateUserData(packet, [&] { applied = true; });
  ASSERT_TRUE(RunUntil([&] { return applied || !OpenPopUpTexts().empty(); }));
  EXPECT_TRUE(applied) << "pop-up: " << (OpenPopUpTexts().empty() ? "" : OpenPopUpTexts().front());
  EXPECT_EQ(data().GetItemCount(304), rubies + 5);
  NetworkManager::OnSignIn.Clear();
}

// The same account signing in elsewhere starts a new session on the server; this client's next
// update then answers 1000, its copy stays as it was, and the game shows the quitting pop-up.
TEST_F(ServerRoundTrip, ASignInElsewhereEndsThisSessionWithTheQuittingPopUp) {
  const std::string binary = GLIMMERHAVEN_SERVER_BIN;
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "no server binary at " << binary;
  ServerProcess server(binary, m_ServerFolder.path());
  ASSERT_FALSE(server.url().empty()) << "the server did not say where it listens";
  Connect(server.url());
  std::optional<NetworkManager::kSIGN_IN> signIn;
  NetworkManager::OnSignIn.Add([&](NetworkManager::kSIGN_IN s) { signIn = s; });
  net().ReqLogin(kLOGIN_TYPE::Guest);
  ASSERT_TRUE(RunUntil([&] { return signIn.has_value(); }));
  ASSERT_EQ(signIn, NetworkManager::kSIGN_IN::SignInSuccess);

  // Another device: a full fetch for the same user, whose answer this client never sees.
  bool elsewhere = false;
  standin::CloudSdk::Main().CallFunction(
      "onGetAll", {{"LOCAL_DT", "0"}, {"UUID", FirebaseManager::Instance().GetUUID()}},
      [&](auto&&...) { elsewhere = true; });
  ASSERT_TRUE(RunUntil([&] { return elsewhere; }));

  const int rubies = data().GetItemCount(304);
  std::optional<NetworkManager::Packet> items = net().ReqItemUpdate(304, 5, NetworkManager::kSHORTAGE::lobby);
  ASSERT_TRUE(items);
  NetworkManager::Packet packet{{"ITEM_DATA", *items}, {"LOG", net().ReqLogUpdate(kLOG_ITEM_USED::SHOP, 304, 5)}};
  bool applied = false;
  net().ReqUpdateUserData(packet, [&] { applied = true; });
  ASSERT_TRUE(RunUntil([&] { return applied || !OpenPopUpTexts().empty(); }));
  EXPECT_FALSE(applied);
  EXPECT_EQ(data().GetItemCount(304), rubies);
  const std::vector<std::string> shown = OpenPopUpTexts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), Farlane::TextManager::Instance().GetBundleText(10046)), shown.end());
  NetworkManager::OnSignIn.Clear();
}

TEST_F(ServerRoundTrip, AGuestLinkedToAGoogleAccountSignsInWithItLater) {
  const std::string binary = GLIMMERHAVEN_SERVER_BIN;
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "no server binary at " << binary;
  ServerProcess server(binary, m_ServerFolder.path(), true);
  ASSERT_FALSE(server.url().empty()) << "the server did not say where it listens";
  Connect(server.url());
  host::Settings::Main().SetString("platform.signin.google", "test:alice");
  FirebaseManager& firebase = FirebaseManager::Instance();

  std::optional<FirebaseManager::kAUTH_STATE> guest;
  firebase.SignInGuest([&](FirebaseManager::kAUTH_STATE s) { guest = s; });
  ASSERT_TRUE(RunUntil([&] { return guest.has_value(); }));
  ASSERT_EQ(guest, FirebaseManager::kAUTH_STATE::Success);
  const std::string uid = firebase.GetUUID();

  std::optional<bool> linked;
  firebase.LinkWithGoogle([&](bool ok) { linked = ok; });
  ASSERT_TRUE(RunUntil([&] { return linked.has_value(); }));
  EXPECT_EQ(linked, true);
  net().UpdateLoginType();
  EXPECT_EQ(net().LoginType(), kLOGIN_TYPE::Google);

  // Signed out, the Google account leads back to the same user.
  firebase.SignOut();
  std::optional<FirebaseManager::kAUTH_STATE> google;
  firebase.SignInWithGoogle([&](FirebaseManager::kAUTH_STATE s) { google = s; });
  ASSERT_TRUE(RunUntil([&] { return google.has_value(); }));
  EXPECT_EQ(google, FirebaseManager::kAUTH_STATE::Success);
  EXPECT_EQ(firebase.GetUUID(), uid);
}

}  // namespace
