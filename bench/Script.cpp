// The story engine's own costs, with no stage: reading a long episode script in four languages,
// stepping through all of its lines, and resuming at its last line (the stage rebuilt from every
// line before it, through a choice every 20 lines).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <fmt/format.h>
#include <boost/json.hpp>

#include "host/World.h"
#include "vn/player/VNScriptManager.h"
#include "vn/script/ScriptReader.h"

namespace {

class BenchPlayer : public Farlane::VNScriptManager<BenchPlayer> {
 public:
  void UpdateApplicationFocus(bool) override {}
  void CheckFollowingData(const VN_EPISODE_DATA& src, VN_EPISODE_DATA& acc) override { MergeFollowingStage(src, acc); }
  void FinishEpisode(bool) override { ++m_Finished; }
  void PlayBGM(const std::string&) override {}
  void PlayEffect(const std::string&) override {}
  void UpdateToNext() override {}

  int m_Finished = 0;
};

// `count` lines; every 20th opens a choice of two one-line branches.
std::string LongScript(int count) {
  boost::json::array lines;
  for (int i = 1; i <= count; ++i) {
    const int place = i % 20;
    const int mark = place == 1 ? 1 : place == 2 ? 1 : place == 3 ? 2 : place == 4 ? 2 : 0;
    boost::json::object script = {{"SPEED", 1},
                                  {"SELECT_TYPE", mark},
                                  {"NAME_CODE", i % 5},
                                  {"KOREAN", fmt::format("대사 {} 입니다", i)},
                                  {"ENGLISH", fmt::format("Line {} of the long episode, said plainly.", i)},
                                  {"SPANISH", fmt::format("Línea {}", i)},
                                  {"RUSSIAN", fmt::format("Строка {}", i)}};
    boost::json::object line = {{"INDEX", i}, {"SCRIPT", script}};
    if (i % 7 == 0) line["BG"] = {{"IMAGE_NAME", fmt::format("BG_{}", i % 4)}, {"EFFECT", 1}};
    if (i % 3 == 0) line["CHARACTER"] = boost::json::array{{{"CODE", 1001}, {"FACE", i % 5}, {"POSITION", 1}}};
    if (place == 0) line["SELECT"] = {{"GROUP_CODE", i}};
    lines.push_back(std::move(line));
  }
  return boost::json::serialize(lines);
}

std::vector<VN_SELECT_DATA> Options(int count) {
  std::vector<VN_SELECT_DATA> options;
  // Stops before count, so a choice on the very last line gets no options, having no lines after
  // it to lead to. A count of 2000 gives choices 20 to 1980, 198 options in all.
  for (int choice = 20; choice < count; choice += 20) {
    // Choice 20 gives 20, 200, 21 and then 20, 201, 23, where 21 and 23 are the first lines with
    // marks 1 and 2 in LongScript.
    options.push_back({choice, choice * 10, choice + 1, 0, 0, {}, {}, {}});
    options.push_back({choice, choice * 10 + 1, choice + 3, 0, 0, {}, {}, {}});
  }
  return options;
}

void BM_ParseEpisode(benchmark::State& state) {
  const std::string text = LongScript(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Both the error text and the parsed lines are local to the pass, so freeing them is timed
    // too.
    std::string error;
    auto lines = Farlane::ScriptReader::ParseToEpisodeData(text, "ENGLISH", "bench", &error);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseEpisode)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_StepThroughEpisode(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string error;
  const auto lines = Farlane::ScriptReader::ParseToEpisodeData(LongScript(count), "ENGLISH", "bench", &error);
  host::World world;
  BenchPlayer& player = BenchPlayer::Instance();
  player.SetEpisodeData(*lines);
  player.SetSelectData(Options(count));
  for (auto _ : state) {
    player.Play();
    // With no choice layer a choice line passes like any other, through the branches' exits.
    while (player.MoveToNext()) {}
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepThroughEpisode)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ResumeAtTheLastLine(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string error;
  const auto lines = Farlane::ScriptReader::ParseToEpisodeData(LongScript(count), "ENGLISH", "bench", &error);
  host::World world;
  BenchPlayer& player = BenchPlayer::Instance();
  player.SetEpisodeData(*lines);
  const std::vector<VN_SELECT_DATA> options = Options(count);
  player.SetSelectData(options);
  std::vector<int> taken;
  // Options come in pairs, so a step of two takes the first branch of each choice: 99 entries for
  // 2000 lines.
  for (std::size_t i = 0; i < options.size(); i += 2) taken.push_back(options[i].SELECT_INDEX);
  // Line indexes start at 1, so count is itself the index of the last line.
  for (auto _ : state) player.PlayFollowing(count, taken);
}
BENCHMARK(BM_ResumeAtTheLastLine)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
