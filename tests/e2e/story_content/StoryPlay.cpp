// Plays every episode of the story content (the episode table in assets/scripts) on the real
// stage layers, headless, in Korean and in English: once for each option of its choices, taking
// option k at every choice in run k, and once more letting a timed choice run out. Each run taps
// through from the first line to the last as a reader would. Usage: e2e_story_play OUT_DIR
// [SHARD COUNT].
// A run fails when it does not reach the episode's last line, when a line of another option's
// branch reaches the stage, when a taken branch is skipped, when a pick is reported with the
// wrong request or price, when a talk-box text does not fit its box, when a line's music or
// sound effect cannot be loaded, when an option of a choice is never taken, or when anything is
// logged at warning level or above. Screenshots of each episode in each language land in OUT_DIR.
// With SHARD COUNT, only the episodes whose place in the table is SHARD modulo COUNT are played,
// so several processes share the story; each reports the branches it took.
// Every pick goes to the game's server as the game sends it: the server runs in this process on
// a loopback port, with the packed content and a temporary store, and judges each packet by the
// game's rules; a refused packet fails the run with the request and the reason the server gave.
#include <SDL.h>
#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <boost/json.hpp>

#include "app/StartScene.h"
#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/LocalizationSettings.h"
#include "framework/ResourceManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "host/Driver.h"
#include "host/FrameLoop.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/Settings.h"
#include "host/World.h"
#include "net/NetworkManager.h"
#include "platform/FirebaseManager.h"
#include "platform/standin/CloudSdk.h"
#include "platform/standin/CloudTransport.h"
#include "screens/title/UITitle.h"
#include "server/ServerApp.h"
#include "story/StoryRequests.h"
#include "tests/e2e/HeadlessSetup.h"
#include "tests/e2e/shots/ShotReferences.h"
#include "ui/Canvas.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "vn/player/VNScriptManager.h"
#include "vn/script/ScriptReader.h"
#include "vn/stage/UIBackground.h"
#include "vn/stage/UICharacter.h"
#include "vn/stage/UICutScene.h"
#include "vn/stage/UIEpisodeLog.h"
#include "vn/stage/UIScreenEffect.h"
#include "vn/stage/UISelect.h"
#include "vn/stage/UISelectText.h"
#include "vn/stage/UITalkBox.h"

namespace {

using namespace Farlane;

constexpr double kFrame = 1.0 / 60;
// A quick reader: a tap every other frame, each finishing the typing or turning the line.
constexpr double kTapInterval = 2 * kFrame;
// The talk label starts 40 units below the top of its 280-unit box; five lines of 30-point text
// fill what is left.
constexpr int kTalkLinesThatFit = 5;
// Lines of a choice caption that stay readable in its button before the label shrinks them.
constexpr int kCaptionLinesThatFit = 2;

// Counts what is logged at warning level or above, and keeps the lines to show them.
class WarningSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> TakeLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(m_Lines, {});
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    if (message.level >= spdlog::level::warn) m_Lines.emplace_back(message.payload.data(), message.payload.size());
  }
  void flush_() override {}

 private:
  std::vector<std::string> m_Lines;
};

// The game's server in this process, judging packets by the content the game is packed with.
class CheckingServer {
 public:
  // Throws std::runtime_error naming what is wrong.
  CheckingServer(const std::filesystem::path& folder, const std::filesystem::path& content) {
    std::filesystem::remove_all(folder);
    server::ServerSettings settings;
    settings.data_dir = folder;
    settings.content_dir = content;
    settings.workers = 2;
    m_App = std::make_unique<server::ServerApp>(settings);
    m_Thread = std::thread([this] { m_App->Run(); });
  }
  ~CheckingServer() {
    m_App->Stop();
    m_Thread.join();
  }
  CheckingServer(const CheckingServer&) = delete;
  CheckingServer& operator=(const CheckingServer&) = delete;

  std::string Url() const { return fmt::format("http://127.0.0.1:{}", m_App->Endpoint().port()); }
  server::Store& store() { return m_App->store(); }

 private:
  std::unique_ptr<server::ServerApp> m_App;
  std::thread m_Thread;
};

// The episode player with nothing of the game's progression: it records the lines that start.
class StoryPlayer : public VNScriptManager<StoryPlayer> {
 public:
  bool finished = false;
  std::vector<int> started;
  std::function<void()> onLineStart;
  void UpdateApplicationFocus(bool) override {}
  void CheckFollowingData(const VN_EPISODE_DATA& src, VN_EPISODE_DATA& acc) override { MergeFollowingStage(src, acc); }
  void FinishEpisode(bool) override {
    if (onLineStart) onLineStart();
    finished = true;
  }
  // The clip is loaded as the game would load it, so a missing one is logged.
  void PlayBGM(const std::string& name) override {
    if (!name.empty() && name != "1") SoundManager::Instance().PlayBGM(kBUNDLE::Sound, name);
  }
  void PlayEffect(const std::string& name) override { SoundManager::Instance().PlayEffect("Sound", name, 1.f); }
  void UpdateToNext() override {
    if (onLineStart) onLineStart();
    started.push_back(GetCurrentIndex());
  }
};

template <class L>
L* Layer() {
  return GameManager::Instance().GetObject<L>();
}
template <class L>
bool Shown() {
  L* layer = Layer<L>();
  return layer && layer->sceneObject().activeInHierarchy();
}

std::vector<UISelectText*> Buttons() {
  if (!Shown<UISelect>()) return {};
  return Layer<UISelect>()->Buttons();
}

struct Language {
  SystemLanguage language;
  const char* tag;
  const char* playerName;
};

// One pick as the choice layer reported it.
struct Pick {
  SelectRequest request;
  bool videoWatched = false;
};

struct Episode {
  DirectionSEQData record;
  std::vector<VN_EPISODE_DATA> lines;
  std::map<int, const VN_EPISODE_DATA*> byIndex;
  // The choice lines in play order, with their options in table order.
  std::vector<std::pair<const VN_EPISODE_DATA*, std::vector<VN_SELECT_DATA>>> choices;

  const VN_EPISODE_DATA* Line(int index) const {
    const auto it = byIndex.find(index);
    return it == byIndex.end() ? nullptr : it->second;
  }
  int MostOptions() const {
    std::size_t most = 1;
    for (const auto& [line, options] : choices) most = std::max(most, options.size());
    return static_cast<int>(most);
  }
  bool HasTimedChoice() const {
    return std::any_of(choices.begin(), choices.end(), [](const auto& c) { return c.first->SELECT.TIME_LIMIT > 0; });
  }
  int LastLine() const {
    for (const VN_EPISODE_DATA& line : lines)
      if (line.ESCAPE == 1) return line.INDEX;
    return lines.empty() ? 0 : lines.back().INDEX;
  }
  // The line with the longest text: the one most likely to overflow the talk box.
  int LongestLine() const {
    int best = 1;
    std::size_t longest = 0;
    for (const VN_EPISODE_DATA& line : lines)
      if (line.SCRIPT.SELECT_TYPE == 0 && line.SCRIPT.TEXT.size() > longest) {
        longest = line.SCRIPT.TEXT.size();
        best = line.INDEX;
      }
    return best;
  }
  int FirstIllustration() const {
    for (const VN_EPISODE_DATA& line : lines)
      if (line.SCRIPT.SELECT_TYPE == 0 && !line.ILLUST.IMAGE_NAME.empty()) return line.INDEX;
    return 0;
  }
};

class Story {
 public:
  Story(host::Driver& driver, host::World& world, std::filesystem::path out)
      : m_Driver(driver), m_World(world), m_Out(std::move(out)) {}

  int failures = 0;
  bool quit = false;

  void Fail(const std::string& what) {
    std::fprintf(stderr, "FAIL %s\n", what.c_str());
    ++failures;
  }
  // A reference picture that no shot of the run had is a failure too.
  void CheckReferencesLeft() {
    if (!m_References) return;
    for (const std::string& problem : m_References->Finish(failures == 0)) Fail(problem);
  }

  bool Load(const Language& language, std::vector<Episode>& episodes, std::vector<VN_SELECT_DATA>& options) {
    std::string error;
    auto table = ScriptReader::LoadDirectionTable(kRESOURCE_PATH::Local, &error);
    auto choices = table ? ScriptReader::LoadSelectTable(kRESOURCE_PATH::Local, &error) : std::nullopt;
    if (!table || !choices) {
      Fail(fmt::format("{}: the tables cannot be read: {}", language.tag, error));
      return false;
    }
    options = *choices;
    m_ForSale.clear();
    for (const DirectionSEQData& record : *table) {
      const kEPISODE kind = static_cast<kEPISODE>(record.TYPE);
      if ((kind == kEPISODE::SPECIAL || kind == kEPISODE::MEMORY) && !record.PAY.IsEmpty()) m_ForSale.push_back(record.INDEX);
    }
    for (const DirectionSEQData& record : *table) {
      auto lines = ScriptReader::LoadEpisode(kRESOURCE_PATH::Local, record.DIRECTION_FILE, &error);
      if (!lines) {
        Fail(fmt::format("{}: episode {} cannot be read: {}", language.tag, record.INDEX, error));
        continue;
      }
      episodes.push_back({record, std::move(*lines), {}, {}});
    }
    for (Episode& episode : episodes) {
      for (const VN_EPISODE_DATA& line : episode.lines) episode.byIndex[line.INDEX] = &line;
      for (const VN_EPISODE_DATA& line : episode.lines) {
        if (line.SELECT.GROUP_CODE == 0) continue;
        std::vector<VN_SELECT_DATA> group;
        for (const VN_SELECT_DATA& option : options)
          if (option.GROUP_CODE == line.SELECT.GROUP_CODE) group.push_back(option);
        episode.choices.emplace_back(&line, std::move(group));
      }
    }
    return !episodes.empty();
  }

  // Plays one episode to its end. `optionToTake` < 0 lets every timed choice run out. A reader
  // taps through and takes the screenshots; otherwise the episode runs in fast auto mode, which
  // shows every line on the same layers without waiting for their animations.
  void Play(StoryPlayer& player, const Language& language, const Episode& episode, int optionToTake, bool reader) {
    const bool shots = reader;
    const std::string name = fmt::format("{} {} option {}", language.tag, episode.record.DIRECTION_FILE,
                                         optionToTake < 0 ? std::string("timed out") : std::to_string(optionToTake + 1));
    std::printf("play %s\n", name.c_str());
    m_Picks.clear();
    if (!EnterOnServer(language, episode, name)) return;
    m_Sink->TakeLines();
    player.finished = false;
    player.started.clear();
    player.onLineStart = [this, &player, &episode, &name] { CheckFit(player, episode, name); };
    player.SetEpisodeData(episode.lines);
    player.SetAuto(reader ? kAUTO::None : kAUTO::FastAuto);
    player.Play();

    std::set<int> shotLines;
    if (shots) shotLines = {1, episode.LongestLine(), episode.FirstIllustration(), episode.LastLine()};
    shotLines.erase(0);
    std::size_t choicesTaken = 0;
    std::vector<int> takenMarks;
    const std::string shotPrefix = fmt::format("{}_{}", episode.record.DIRECTION_FILE, language.tag);
    for (double t = 0; t < 240 && !player.finished && !quit;) {
      const auto buttons = Buttons();
      if (!buttons.empty() && choicesTaken < episode.choices.size()) {
        const auto& [choiceLine, options] = episode.choices[choicesTaken];
        if (!WaitForOptions(options.size(), name)) return;
        if (shots && choicesTaken == 0) Shot(shotPrefix + "_choice");
        CheckCaptions(name);
        const int before = static_cast<int>(m_Picks.size());
        const VN_SELECT_DATA* taken = nullptr;
        if (optionToTake < 0 && choiceLine->SELECT.TIME_LIMIT > 0) {
          taken = ExpectTimeOut(*choiceLine, options, name);
        } else {
          const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(std::max(optionToTake, 0)), options.size() - 1);
          taken = &options[k];
          Buttons()[k]->OnClickSelectText();
        }
        if (!taken || !ServerAnswered(name)) return;
        if (static_cast<int>(m_Picks.size()) != before + 1) {
          Fail(fmt::format("{}: choice {} was not reported", name, choiceLine->SELECT.GROUP_CODE));
          return;
        }
        CheckPick(m_Picks.back(), *taken, name);
        m_Taken[language.tag].insert(taken->SELECT_INDEX);
        takenMarks.push_back(episode.Line(taken->BUTTON_INDEX)->SCRIPT.SELECT_TYPE);
        ++choicesTaken;
        if (!Until([] { return !Shown<UISelect>(); }, 5, false)) Fail(name + ": the choice stayed open after the pick");
        continue;
      }
      if (shotLines.count(player.GetCurrentIndex())) {
        // The reader pauses on this line: the pictures settle, the text is shown whole, and no
        // tap closes an illustration before the picture is taken.
        const int line = player.GetCurrentIndex();
        shotLines.erase(line);
        Wait(1.5);
        if (UITalkBox* talk = Layer<UITalkBox>(); talk->EnableDirection()) talk->FinishDirection();
        Wait(0.2);
        Shot(fmt::format("{}_line{:02}", shotPrefix, line));
      }
      Frame(true);
      t += kFrame;
    }
    player.onLineStart = nullptr;
    player.SetAuto(kAUTO::None);
    if (!player.finished) return Fail(name + ": the episode did not end");
    if (choicesTaken != episode.choices.size())
      Fail(fmt::format("{}: {} of {} choices were reached", name, choicesTaken, episode.choices.size()));
    CheckPath(player.started, episode, takenMarks, name);
    for (const std::string& line : m_Sink->TakeLines()) Fail(fmt::format("{}: logged: {}", name, line));
  }

  // Every option of every choice of the played episodes was taken in each language: prints the
  // share of branches taken and fails on each option never taken.
  void ReportCoverage(const Language& language, const std::vector<const Episode*>& played) {
    std::size_t options = 0, taken = 0;
    const std::set<int>& took = m_Taken[language.tag];
    for (const Episode* episode : played)
      for (const auto& [line, group] : episode->choices)
        for (const VN_SELECT_DATA& option : group) {
          ++options;
          if (took.count(option.SELECT_INDEX)) {
            ++taken;
          } else {
            Fail(fmt::format("{} {}: option {} of choice {} was never taken", language.tag, episode->record.DIRECTION_FILE,
                             option.SELECT_INDEX, option.GROUP_CODE));
          }
        }
    std::printf("branch coverage %s: %zu of %zu options taken in %zu episodes\n", language.tag, taken, options, played.size());
  }

  // The title asks the server for its data as the game starts, before the checking server runs:
  // that failure is the title's, logged before any episode plays, so it is let through.
  void Boot() {
    m_Sink = std::make_shared<WarningSink>();
    host::log::Logger().sinks().push_back(m_Sink);
    // What the server logs at warning level (a refused packet and why) fails the run too.
    spdlog::default_logger()->sinks().push_back(m_Sink);
    BuildStartScene(m_World);
    // Its pop-up about the missing server is put away unanswered (its button would end the game),
    // and so is the title: the bot's own sign-in must not start the title's flow.
    e2e::PutAwayTitle(m_World, [this] { Frame(false); });
    GameManager::Instance().Pop<UITitle>();
    for (const std::string& line : m_Sink->TakeLines()) std::printf("start-up: %s\n", line.c_str());
  }

  void SetUp(StoryPlayer& player, const std::vector<VN_SELECT_DATA>& options) {
    player.SetSelectData(options);
    SelectHooks& hooks = Layer<UISelect>()->m_Hooks;
    hooks.selectTypeOf = [&player](int index) {
      const VN_EPISODE_DATA* line = player.GetEpisodeData(index);
      return line ? line->SCRIPT.SELECT_TYPE : 0;
    };
    hooks.sendPick = [this](const SelectRequest& request, VNAction done) {
      m_Picks.push_back({request, m_VideoWatched});
      m_VideoWatched = false;
      m_Waiting = true;
      VNAction answered = [this, done = std::move(done)] {
        m_Waiting = false;
        done();
      };
      // As the episode play sends a pick.
      switch (request.kind) {
        case kSELECT_REQUEST::Select: return m_Requests.Select(request.lastIndex, request.selectIndex, std::move(answered));
        case kSELECT_REQUEST::SelectReward:
          return m_Requests.SelectReward(request.lastIndex, request.selectIndex, request.rewards, std::move(answered));
        case kSELECT_REQUEST::PurchaseSelect:
          return m_Requests.PurchaseSelect(request.lastIndex, request.selectIndex, request.needItem, request.needQty,
                                           request.rewards, std::move(answered));
      }
    };
    hooks.showRewardedVideo = [this](std::function<void(bool)> done) {
      m_VideoWatched = true;
      done(true);
    };
    hooks.adsIgnore = [] { return true; };
    hooks.presentReward = [](const VN_REWARD_DATA&, bool, VNAction closed) { closed(); };
  }

  // A guest signs up on the checking server, as the game's title signs one in.
  bool SignIn(CheckingServer& server) {
    m_Server = &server;
    host::Settings::Main().SetString("net.server_url", server.Url());
    standin::CloudSdk::Main().SetTransport(standin::MakeHttpTransport(server.Url()));
    FirebaseManager::Instance().Initialization();
    FirebaseManager::Instance().CheckAndFixDependenciesAsync({});
    NetworkManager::OnSignIn.Add([this](NetworkManager::kSIGN_IN result) { m_SignedIn = result; });
    NetworkManager::Instance().ReqLogin(kLOGIN_TYPE::Guest);
    if (!FetchDocument("the sign-in")) return false;
    m_Uid = FirebaseManager::Instance().GetUUID();
    // Rubies for every priced option of the story, and the advertisement waiver the reader's
    // choice layer assumes.
    m_Server->store().EditUser(m_Uid, [](server::UserRecord& record) {
      (*record.document)["ITEM_DATA"] = boost::json::object{{std::to_string(static_cast<int>(kITEM::RUBY)), 100000},
                                                            {std::to_string(static_cast<int>(kITEM::ADVERTISE)), 1}};
      return server::UserChange{true, {}};
    });
    if (!FetchDocument("the purse")) return false;
    for (const std::string& line : m_Sink->TakeLines()) std::printf("sign-in: %s\n", line.c_str());
    return true;
  }

 private:
  // Waits in real time for what the server answers; a pop-up is the game's failure path.
  bool UntilAnswered(const std::function<bool()>& done, const std::string& what) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (GameManager::Instance().HasPopUp() || std::chrono::steady_clock::now() > deadline || quit) {
        Fail(fmt::format("{}: the server did not answer as the game expects", what));
        for (const std::string& line : m_Sink->TakeLines()) Fail(fmt::format("{}: logged: {}", what, line));
        // The failure's pop-up is put away unanswered, so that the next run starts clear.
        std::vector<UIPopUp*> popups;
        for (const auto& root : m_World.roots()) root->GetComponentsInChildren(popups);
        for (UIPopUp* popup : popups) popup->DisposeObject();
        return false;
      }
      Frame(false);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool ServerAnswered(const std::string& name) {
    return UntilAnswered([this] { return !m_Waiting; }, name + ": the pick");
  }
  // The game fetches the whole document again, as it does when it signs in.
  bool FetchDocument(const std::string& what) {
    m_SignedIn.reset();
    if (!m_Uid.empty()) NetworkManager::Instance().ResLogin(FirebaseManager::kAUTH_STATE::Success);
    if (!UntilAnswered([this] { return m_SignedIn.has_value(); }, what)) return false;
    if (m_SignedIn != NetworkManager::kSIGN_IN::SignInSuccess) {
      Fail(what + ": the document was not fetched");
      return false;
    }
    return true;
  }

  // The stored player as one who reached the episode: named as the language's reader, at its
  // first line with no choice made, with no favor yet and the episodes for sale bought.
  bool EnterOnServer(const Language& language, const Episode& episode, const std::string& name) {
    namespace json = boost::json;
    json::object bought;
    for (int index : m_ForSale) bought[std::to_string(bought.size())] = index;
    m_Server->store().EditUser(m_Uid, [&](server::UserRecord& record) {
      json::object& document = *record.document;
      document["FAVOR_DATA"] = json::object();
      json::object& progress = document["PLAYER_EPISODE_DATA"].as_object();
      progress["PLAYER_NAME"] = language.playerName;
      progress["DIRECTION_INDEX"] = episode.record.INDEX;
      progress["LAST_INDEX"] = 1;
      progress["CHOICE_SELECT"] = json::object();
      progress["PURCHASE_SELECT"] = json::object();
      progress["PURCHASE_EPIOSDE"] = bought;
      return server::UserChange{true, {}};
    });
    return FetchDocument(name + ": entering the episode");
  }

  // A quit request (the window closed, a signal) ends the run where it is.
  void Frame(bool tapping) {
    if (quit) return;
    host::FrameLoop loop(m_Driver, m_World);
    quit = !loop.Step([&](host::Input& input) {
      if (!tapping) return;
      m_SinceTap += kFrame;
      const host::Vec2 centre = ui::Canvas::Main()->UiToPixel({0, 200});
      if (input.pointerHeld) {
        input.ReleasePointer(centre);
      } else if (m_SinceTap >= kTapInterval) {
        m_SinceTap = 0;
        input.PressPointer(centre);
      }
    });
  }
  void Wait(double seconds) {
    for (int i = 0; i < seconds * 60; ++i) Frame(false);
  }
  bool Until(const std::function<bool()>& done, double seconds, bool tapping) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      Frame(tapping);
    }
    return done();
  }
  void Shot(const std::string& name) {
    ui::Canvas::Main()->Draw();
    std::string error;
    const std::filesystem::path file = m_Out / (name + ".png");
    if (!m_Driver.SaveScreenshot(file, &error)) return Fail(fmt::format("{}: {}", name, error));
    if (m_References) {
      if (const std::optional<std::string> problem = m_References->Check(file)) Fail(*problem);
    }
    std::printf("shot %s\n", file.string().c_str());
  }

  // The options fly in one after another; a reader taps once the last has arrived.
  bool WaitForOptions(std::size_t count, const std::string& name) {
    if (!Until([count] { return Buttons().size() == count; }, 5, false)) {
      Fail(fmt::format("{}: the choice shows {} options, not {}", name, Buttons().size(), count));
      return false;
    }
    Wait(0.3 * static_cast<double>(count) + 0.6);
    return true;
  }

  // At time-out the layer picks the free option with the lowest favor reward.
  const VN_SELECT_DATA* ExpectTimeOut(const VN_EPISODE_DATA& choiceLine, const std::vector<VN_SELECT_DATA>& options,
                                      const std::string& name) {
    const VN_SELECT_DATA* lowest = nullptr;
    for (const VN_SELECT_DATA& option : options) {
      if (!option.PAY.IsEmpty() || option.AD != 0 || option.REWARD.empty()) continue;
      if (!lowest || option.REWARD.front().QTY < lowest->REWARD.front().QTY) lowest = &option;
    }
    if (!lowest) {
      Fail(fmt::format("{}: the timed choice {} has no free option to fall back on", name, choiceLine.SELECT.GROUP_CODE));
      return nullptr;
    }
    const std::size_t before = m_Picks.size();
    if (!Until([&] { return m_Picks.size() > before; }, choiceLine.SELECT.TIME_LIMIT + 3, false)) {
      Fail(fmt::format("{}: the timed choice {} did not pick by itself", name, choiceLine.SELECT.GROUP_CODE));
      return nullptr;
    }
    return lowest;
  }

  void CheckPick(const Pick& pick, const VN_SELECT_DATA& option, const std::string& name) {
    const SelectRequest& request = pick.request;
    const std::string what = fmt::format("{}: option {}", name, option.SELECT_INDEX);
    if (request.selectIndex != option.SELECT_INDEX)
      Fail(fmt::format("{} was expected, {} was reported", what, request.selectIndex));
    if (request.lastIndex != option.BUTTON_INDEX + 1) Fail(fmt::format("{} reported line {}", what, request.lastIndex));
    const bool priced = !option.PAY.IsEmpty();
    const kSELECT_REQUEST kind = priced ? kSELECT_REQUEST::PurchaseSelect
                                        : (option.REWARD.empty() ? kSELECT_REQUEST::Select : kSELECT_REQUEST::SelectReward);
    if (request.kind != kind) Fail(fmt::format("{} was reported with request {}", what, static_cast<int>(request.kind)));
    if (priced && (request.needItem != option.PAY.NEED_ITEM || request.needQty != -option.PAY.NEED_QTY))
      Fail(fmt::format("{} charged {} of item {}", what, request.needQty, request.needItem));
    if (!priced && option.AD != 0 && !pick.videoWatched) Fail(what + " went on without its video");
    if (request.rewards.size() != option.REWARD.size()) Fail(what + " lost its rewards on the way to the server");
  }

  // Called as the next line starts: the text of the line just read must have fitted the talk box.
  void CheckFit(const StoryPlayer& player, const Episode& episode, const std::string& name) {
    if (player.started.empty()) return;
    const VN_EPISODE_DATA* line = episode.Line(player.started.back());
    UITalkBox* talk = Layer<UITalkBox>();
    if (!line || !talk || !talk->m_LabelTalk || line->SCRIPT.TEXT.empty()) return;
    const int lines = talk->m_LabelTalk->LineCount();
    if (lines > kTalkLinesThatFit)
      Fail(fmt::format("{}: line {} takes {} lines of the talk box, {} fit", name, line->INDEX, lines, kTalkLinesThatFit));
  }

  void CheckCaptions(const std::string& name) {
    for (UISelectText* button : Buttons()) {
      ui::Label* caption = button->m_SelectText;
      if (!caption) continue;
      if (caption->text().empty()) Fail(fmt::format("{}: option {} has no caption", name, button->SelectData().SELECT_INDEX));
      if (caption->LineCount() > kCaptionLinesThatFit)
        Fail(fmt::format("{}: the caption of option {} takes {} lines", name, button->SelectData().SELECT_INDEX,
                         caption->LineCount()));
      // A price tag sits at the right end of its button: the centred caption must stop short of it.
      host::SceneObject* tag = button->m_ObjectCharged;
      const ui::Sprite* tagBox = tag ? tag->GetComponent<ui::Sprite>() : nullptr;
      if (tagBox && tag->activeSelf()) {
        const float room = 2 * (tag->transform().localPosition().x - tagBox->m_Width / 2);
        if (caption->LineCount() > 1 || caption->NaturalWidth() > room)
          Fail(fmt::format("{}: the caption of priced option {} runs under its price tag ({:.0f} wide, {:.0f} free)", name,
                           button->SelectData().SELECT_INDEX, caption->NaturalWidth(), room));
      }
    }
  }

  // Every line of the taken branches reached the stage, no line of another branch did, and the
  // last line was reached.
  void CheckPath(const std::vector<int>& started, const Episode& episode, const std::vector<int>& takenMarks,
                 const std::string& name) {
    const std::set<int> shown(started.begin(), started.end());
    std::size_t choice = 0;
    int mark = 0;
    for (const VN_EPISODE_DATA& line : episode.lines) {
      if (line.SELECT.GROUP_CODE != 0) mark = choice < takenMarks.size() ? takenMarks[choice++] : -1;
      const int lineMark = line.SCRIPT.SELECT_TYPE;
      if (lineMark == 0) {
        if (!shown.count(line.INDEX)) Fail(fmt::format("{}: common line {} was skipped", name, line.INDEX));
        continue;
      }
      const bool isButton = std::any_of(episode.choices.begin(), episode.choices.end(), [&](const auto& c) {
        return std::any_of(c.second.begin(), c.second.end(),
                           [&](const VN_SELECT_DATA& o) { return o.BUTTON_INDEX == line.INDEX; });
      });
      const bool taken = lineMark == mark;
      if (shown.count(line.INDEX) && (isButton || !taken))
        Fail(fmt::format("{}: line {} of another branch reached the stage", name, line.INDEX));
      if (!shown.count(line.INDEX) && taken && !isButton)
        Fail(fmt::format("{}: line {} of the taken branch was skipped", name, line.INDEX));
    }
    if (!shown.count(episode.LastLine())) Fail(fmt::format("{}: the last line {} was not reached", name, episode.LastLine()));
  }

  host::Driver& m_Driver;
  host::World& m_World;
  std::filesystem::path m_Out;
  std::optional<e2e::ShotReferences> m_References = e2e::ShotReferences::FromEnvironment();
  std::shared_ptr<WarningSink> m_Sink;
  std::vector<Pick> m_Picks;
  NetworkStoryRequests m_Requests;
  CheckingServer* m_Server = nullptr;
  std::string m_Uid;
  std::optional<NetworkManager::kSIGN_IN> m_SignedIn;
  bool m_Waiting = false;                        // a pick waits for the server's answer
  std::vector<int> m_ForSale;                    // the episodes a player unlocks for a price
  std::map<std::string, std::set<int>> m_Taken;  // by language, the options taken
  bool m_VideoWatched = false;
  double m_SinceTap = 0;
};

void Register(StoryPlayer& player) {
  // As the episode play registers them: every background record reaches its layer; a line
  // without characters, illustration or screen effect hides that layer.
  player.OnBackgroundEvent<UIBackground>(Constants::kPREFAB_UI_EPISODE_BACKGROUND, false);
  player.OnCharacterEvent<UICharacter>(Constants::kPREFAB_UI_EPISODE_CHARACTER, true);
  player.OnSelectEvent<UISelect>(Constants::kPREFAB_UI_EPISODE_SELECT, false);
  player.OnTalkEvent<UITalkBox>(Constants::kPREFAB_UI_EPISODE_TALKBOX, false);
  player.OnCutScene<UICutScene>(Constants::kPREFAB_UI_CUT_SCENE, true);
  player.OnScreenEffectEvent<UIScreenEffect>(Constants::kPREFAB_UI_EPISODE_SCREEN_EFFECT, true);
  GameManager::Instance().Push<UIEpisodeLog>(Constants::kPREFAB_UI_EPISODE_LOG);
  GameManager::Instance().Hide<UIEpisodeLog>();
}

}  // namespace

int main(int argc, char** argv) {
  int shard = 0, shards = 1;
  if (argc == 4) {
    shard = std::atoi(argv[2]);
    shards = std::atoi(argv[3]);
  }
  if ((argc != 2 && argc != 4) || shards < 1 || shard < 0 || shard >= shards) {
    std::fprintf(stderr, "usage: e2e_story_play OUT_DIR [SHARD COUNT]\n");
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The story content is mounted over the built-in resources, as the Local content mode reads it.
  auto driver = e2e::SetUpHeadless(argv[1], GLIMMERHAVEN_STORY_CONTENT_DIR);
  if (!driver) return 1;
  // The story's music and effects are written by the generator into the sound bundle's source.
  const char* shareSetting = std::getenv("GLIMMERHAVEN_SHARE");
  const std::filesystem::path share = shareSetting && *shareSetting ? shareSetting : GLIMMERHAVEN_TEST_SHARE;
  host::Resources::Main().Mount(share / "generated" / "bundles" / "sound");
  int failures = 0;
  {
    host::World world;
    ui::Canvas canvas(world, driver->renderer(), {720, 1280});
    Story story(*driver, world, argv[1]);
    story.Boot();
    std::unique_ptr<CheckingServer> server;
    try {
      server = std::make_unique<CheckingServer>(std::filesystem::path(argv[1]) / "server", GLIMMERHAVEN_CDN_DIR);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "FAIL the checking server does not start: %s\n", error.what());
      return 1;
    }
    // Every table and picture comes from the mounted folders, as when the build carries all
    // content.
    ResourceManager::Instance().Initialization(ResourceManager::Instance().BundleTargetDirectory(),
                                               ResourceManager::kBUNDLE_TYPE::None);
    DataManager::Instance().Initialization();
    StoryPlayer& player = StoryPlayer::Instance();
    Register(player);
    if (!story.SignIn(*server)) story.quit = true;
    const Language languages[] = {{SystemLanguage::Korean, "ko", "하람"}, {SystemLanguage::English, "en", "Robin"}};
    for (const Language& language : languages) {
      LocalizationSettings::Instance().SetLanguage(language.language);
      if (auto names = host::Resources::Main().ReadText(TextManager::kSERVER_TEXT_PATH))
        TextManager::Instance().LoadBundleTextFile(*names);
      DataManager::Instance().SetPlayerName(language.playerName);
      std::vector<Episode> episodes;
      std::vector<VN_SELECT_DATA> options;
      if (!story.Load(language, episodes, options)) break;
      story.SetUp(player, options);
      std::vector<const Episode*> played;
      for (std::size_t i = 0; i < episodes.size(); ++i) {
        if (story.quit) break;
        if (static_cast<int>(i % static_cast<std::size_t>(shards)) != shard) continue;
        const Episode& episode = episodes[i];
        played.push_back(&episode);
        for (int option = 0; option < episode.MostOptions(); ++option) story.Play(player, language, episode, option, option == 0);
        if (episode.HasTimedChoice()) story.Play(player, language, episode, -1, false);
      }
      if (!story.quit) story.ReportCoverage(language, played);
    }
    if (story.quit) story.Fail("the run was stopped");
    story.CheckReferencesLeft();
    failures = story.failures;
  }
  ui::Fonts::CloseAll();
  std::printf("%s: %d failure(s)\n", failures ? "FAILED" : "passed", failures);
  return failures ? 1 : 0;
}
