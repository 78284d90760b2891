// An episode played against the real server of this build: a player pays tickets to enter a
// special episode, takes a paid choice and a free one, and finishes it; the server's copy then
// holds the new progress, the taken choices, the items, the favor and the ledger rows. A second
// episode left half-way resumes at the same line after a fresh sign-in.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "framework/GameManager.h"
#include "platform/standin/CloudSdk.h"
#include "unit/net/ServerProcess.h"
#include "unit/story/StoryFixture.h"
#include "vn/stage/UISelect.h"
#include "vn/stage/UISelectText.h"

extern char** environ;

namespace {

using namespace storytest;
using Farlane::GameManager;
using Farlane::UISelect;

// Runs `argv` and gives its standard output, or nothing when it cannot be started or fails.
std::optional<std::string> Output(std::vector<std::string> args, bool searchPath) {
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = searchPath ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                                 : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while (spawned == 0 && (n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

// The server on a free loopback port with its own SQLite file, stopped when this goes, and a
// look into that file.
class ServerProcess : public nettest::ServerProcess {
 public:
  ServerProcess(const std::string& binary, const fs::path& folder)
      : nettest::ServerProcess(binary, folder), m_Db(folder / "server.sqlite") {}

  // The rows of a fixed query on the server's database, as JSON (the sqlite3 program reads it).
  std::optional<boost::json::array> Query(const std::string& sql) const {
    std::optional<std::string> text = Output({"sqlite3", "-json", m_Db.string(), sql}, true);
    if (!text) return std::nullopt;
    if (text->find_first_not_of(" \n") == std::string::npos) return boost::json::array{};
    return boost::json::parse(*text).as_array();
  }

 private:
  fs::path m_Db;
};

fs::path ServerBinary() {
  if (const char* env = std::getenv("GLIMMERHAVEN_SERVER"); env && *env) return env;
  return fs::read_symlink("/proc/self/exe").parent_path() / "glimmerhaven-server";
}

class StoryOnTheServer : public StoryFixture {
 protected:
  bool RunUntil(const std::function<bool()>& done, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void SignInOn(const std::string& url) {
    standin::CloudSdk::Main().SetTransport(standin::MakeHttpTransport(url));
    FirebaseManager::Instance().Initialization();
    FirebaseManager::Instance().CheckAndFixDependenciesAsync({});
    RunFrames(2);
    SignInAgain();
  }
  void SignInAgain() {
    std::optional<NetworkManager::kSIGN_IN> signIn;
    const auto token = NetworkManager::OnSignIn.Add([&](NetworkManager::kSIGN_IN s) { signIn = s; });
    net().ReqLogin(kLOGIN_TYPE::Guest);
    ASSERT_TRUE(RunUntil([&] { return signIn.has_value(); }));
    NetworkManager::OnSignIn.Remove(token);
    ASSERT_EQ(signIn, NetworkManager::kSIGN_IN::SignInSuccess);
  }
  // Sends one update and waits for its answer to be merged.
  void Apply(const std::function<void(std::function<void()>)>& request) {
    bool applied = false;
    request([&] { applied = true; });
    ASSERT_TRUE(RunUntil([&] { return applied || !OpenPopUpTexts().empty(); }));
    ASSERT_TRUE(applied) << "refused: " << (OpenPopUpTexts().empty() ? "" : OpenPopUpTexts().front());
  }
  // Plays on (as taps would) until a choice is open; false if the episode ended first.
  bool PlayToChoice(EpisodeManager& manager) {
    return RunUntil([&] {
      if (manager.State() == Farlane::kVN_STATE::Select) return true;
      if (manager.IsEnableDirection())
        manager.FinishDirection();
      else
        manager.MoveToNext();
      return false;
    });
  }
  // Takes option `n` of the open choice once its buttons have flown in, and waits for the story
  // to go on in its branch.
  void Pick(EpisodeManager& manager, std::size_t n) {
    UISelect* select = GameManager::Instance().GetObject<UISelect>();
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !select->IsSelect() || select->Buttons().size() > n; }));
    RunFrames(90);  // the buttons fly in
    ASSERT_GT(select->Buttons().size(), n);
    select->Buttons()[n]->OnClickSelectText();
    ASSERT_TRUE(RunUntil([&] { return manager.State() != Farlane::kVN_STATE::Select || !OpenPopUpTexts().empty(); }));
    ASSERT_TRUE(OpenPopUpTexts().empty()) << OpenPopUpTexts().front();
  }

  frametest::TempFolder m_ServerFolder;
};

TEST_F(StoryOnTheServer, ATicketEpisodeWithAPaidAndAFreeChoiceIsKeptByTheServerAndResumes) {
  const fs::path binary = ServerBinary();
  if (!fs::exists(binary)) GTEST_SKIP() << "no server binary at " << binary;
  if (!Output({"sqlite3", "-version"}, true)) GTEST_SKIP() << "the sqlite3 program is not installed";
  ServerProcess server(binary.string(), m_ServerFolder.path());
  ASSERT_FALSE(server.url().empty()) << "the server did not say where it listens";
  ASSERT_NO_FATAL_FAILURE(SignInOn(server.url()));

  // Tickets and rubies to spend, as the shop would credit them.
  const int tickets = data().GetItemCount(303), rubies = data().GetItemCount(304);
  ASSERT_NO_FATAL_FAILURE(Apply([&](auto done) { net().ReqItemUpdate(kLOG_ITEM_USED::FREE_CHARGE, 303, 5, done); }));
  ASSERT_NO_FATAL_FAILURE(Apply([&](auto done) { net().ReqItemUpdate(kLOG_ITEM_USED::FREE_CHARGE, 304, 20, done); }));

  // The hotel unlocks the special episode for two tickets; the play then starts it.
  EpisodeManager& manager = Manager(/*realRequests=*/true);
  ASSERT_NO_FATAL_FAILURE(Apply([&](auto done) { net().ReqSpecialEpisodeUpdate(2001, 303, -2, done); }));
  manager.PlayEpisode(2001);
  PassTitleCard();
  ASSERT_TRUE(manager.IsPlay());

  ASSERT_TRUE(PlayToChoice(manager));
  ASSERT_NO_FATAL_FAILURE(Pick(manager, 0));  // five rubies, favor for character 2
  ASSERT_TRUE(PlayToChoice(manager));
  ASSERT_NO_FATAL_FAILURE(Pick(manager, 1));  // free
  ASSERT_TRUE(RunUntil([&] {
    if (manager.IsEnableDirection()) manager.FinishDirection();
    return !manager.MoveToNext() && !manager.IsEnableDirection();
  }));
  manager.FinishEpisode(false);
  ASSERT_TRUE(RunUntil([&] { return Called("lobby on") || !OpenPopUpTexts().empty(); }));
  ASSERT_TRUE(Called("lobby on")) << OpenPopUpTexts().front();

  const std::optional<boost::json::array> users = server.Query("SELECT doc FROM users");
  ASSERT_TRUE(users && users->size() == 1);
  const boost::json::object doc = boost::json::parse(users->at(0).at("doc").as_string()).as_object();
  SCOPED_TRACE(boost::json::serialize(doc));
  const boost::json::object& episode = doc.at("PLAYER_EPISODE_DATA").as_object();
  EXPECT_EQ(episode.at("DIRECTION_INDEX").to_number<int>(), 1002);
  EXPECT_EQ(episode.at("LAST_INDEX").to_number<int>(), 0);
  EXPECT_NE(boost::json::serialize(episode.at("PURCHASE_EPIOSDE")).find("2001"), std::string::npos);
  EXPECT_NE(boost::json::serialize(episode.at("PURCHASE_SELECT")).find("910101"), std::string::npos);
  const std::string saved = boost::json::serialize(episode.at("SELECT_DATA").at("2001"));
  EXPECT_NE(saved.find("910101"), std::string::npos) << saved;
  EXPECT_NE(saved.find("910202"), std::string::npos) << saved;
  const boost::json::object& items = doc.at("ITEM_DATA").as_object();
  EXPECT_EQ(items.at("303").to_number<int>(), tickets + 5 - 2);
  EXPECT_EQ(items.at("304").to_number<int>(), rubies + 20 - 5);
  EXPECT_EQ(doc.at("FAVOR_DATA").at("2").at("MIN").to_number<int>(), 10);
  // The local copy agrees with the server's.
  EXPECT_EQ(data().GetItemCount(303), tickets + 3);
  EXPECT_EQ(data().GetUserData()->PLAYER_EPISODE_DATA.DIRECTION_INDEX, 1002);

  const std::optional<boost::json::array> ledger =
      server.Query("SELECT reason, item_code, qty, qty_before, qty_after FROM item_ledger ORDER BY id");
  ASSERT_TRUE(ledger);
  std::vector<std::string> rows;
  for (const boost::json::value& row : *ledger)
    rows.push_back(fmt::format("{} {} {} {}->{}", row.at("reason").as_string().c_str(), row.at("item_code").to_number<int>(),
                               row.at("qty").to_number<int>(), row.at("qty_before").to_number<int>(),
                               row.at("qty_after").to_number<int>()));
  EXPECT_EQ(rows, (std::vector<std::string>{fmt::format("FREE_CHARGE 303 5 {}->{}", tickets, tickets + 5),
                                            fmt::format("FREE_CHARGE 304 20 {}->{}", rubies, rubies + 20),
                                            fmt::format("SPECIAL_EPISODE 303 -2 {}->{}", tickets + 5, tickets + 3),
                                            fmt::format("SELECT 304 -5 {}->{}", rubies + 20, rubies + 15)}));

  // The next episode, left at its second line, resumes there after a fresh start.
  manager.PlayEpisode(1002);
  PassTitleCard();
  manager.MoveToNext();
  manager.FinishEpisode(true);
  ASSERT_TRUE(RunUntil([&] { return std::count(calls.begin(), calls.end(), "lobby on") == 2; }));
  manager.DisposeObject();
  data().GetUserData()->PLAYER_EPISODE_DATA.LAST_INDEX = 0;  // only the server's copy may tell
  ASSERT_NO_FATAL_FAILURE(SignInAgain());
  EXPECT_EQ(data().GetUserData()->PLAYER_EPISODE_DATA.LAST_INDEX, 2);
  EpisodeManager& restarted = Manager(/*realRequests=*/true);
  restarted.PlayEpisode(1002);
  EXPECT_FALSE(GameManager::Instance().HasKey<Farlane::UIEpisodeLogo>()) << "a resume shows no title card";
  EXPECT_EQ(restarted.GetCurrentIndex(), 2);
}

}  // namespace
