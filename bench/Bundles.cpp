// The bundle check of a start: warm (every bundle cached: the check, then loading all twelve)
// and cold (an empty cache: the check, downloading and storing all twelve, then loading them),
// over file URLs so the disk and the hashing are measured, not a network. Also the SHA-256
// throughput of the bundle hash next to the system's sha256sum on the same files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "content/BundleHash.h"
#include "content/BundleManager.h"
#include "content/DownloadManager.h"
#include "host/Files.h"
#include "host/Resources.h"
#include "host/World.h"
#include "tools/common/ContentPacker.h"

namespace {

namespace fs = std::filesystem;
using kRESULT_TYPE = BundleManager::kRESULT_TYPE;

constexpr int kVersion = 1;
constexpr std::size_t kBundleBytes = 2 << 20;

// Twelve packed bundles of 2 MB of noise each, and a device, in a temp folder.
class Setup {
 public:
  Setup() {
    std::string pattern = (fs::temp_directory_path() / "bench-bundles-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    m_Root = pattern;
    std::mt19937 random(7);
    std::string error;
    for (const char* bundle : {"atlas", "object", "scripts", "character", "textures", "illust", "cutscene", "sound", "bg",
                               "screeneffect", "characterface", "shareillust"}) {
      std::string noise(kBundleBytes, '\0');
      for (char& c : noise) c = static_cast<char>(random());
      const fs::path file = m_Root / "assets" / bundle / "Data" / "noise.bin";
      fs::create_directories(file.parent_path());
      if (!host::Files::WriteFileAtomic(file, noise, &error)) throw std::runtime_error(error);
    }
    tools::PackOptions options;
    options.assets = m_Root / "assets";
    options.out = m_Root / "cdn";
    options.version = kVersion;
    const tools::PackResult packed = tools::PackContent(options);
    if (!packed.ok) throw std::runtime_error("packing failed");
    for (const auto& [name, size] : packed.bundleData.BUNDLE_SIZE) bundleFiles.push_back(packed.versionDir / name);
    if (!host::Files::Configure(m_Root / "readonly", m_Root / "device", &error)) throw std::runtime_error(error);
  }
  ~Setup() {
    std::error_code ec;
    fs::remove_all(m_Root, ec);
  }
  Setup(const Setup&) = delete;
  Setup& operator=(const Setup&) = delete;

  std::string ContentRoot() const { return "file://" + (m_Root / "cdn").string(); }
  void ClearDevice() const {
    std::error_code ec;
    fs::remove_all(host::Files::PersistentDir() / "bundles", ec);
  }

  std::vector<fs::path> bundleFiles;

 private:
  fs::path m_Root;
};

Setup& Content() {
  static Setup setup;
  return setup;
}

// One start: check, download what is missing, load everything; the restart path afterwards.
void Start(host::World& world, double& clock, const std::string& root) {
  BundleManager& manager = BundleManager::Instance();
  std::vector<kRESULT_TYPE> results;
  manager.Initialization(kVersion, true, root);
  manager.ReqBundleData("BundleData.json", false, [&results](kRESULT_TYPE r) { results.push_back(r); });
  auto runUntil = [&](auto done) {
    for (int i = 0; i < 100000 && !done(); ++i) world.Frame(1 / 60.f, clock += 1 / 60.0);
  };
  runUntil([&] { return !results.empty(); });
  if (results.front() == kRESULT_TYPE::Error) throw std::runtime_error("bundle check failed");
  manager.ReqBundleDownload({});
  runUntil([&] { return manager.GetLoadPacketCount() >= manager.GetTotalBundleCount(); });
  int loaded = 0;
  manager.ReqBundleLoad([&loaded](float progress) { loaded += progress >= 1.f ? 1 : 0; });
  runUntil([&] { return loaded >= 12; });
  manager.DisposeObject();
  DownloadManager::Instance().DisposeObject();
}

void BM_StartWarm(benchmark::State& state) {
  Setup& setup = Content();
  host::World world;
  double clock = 0;
  setup.ClearDevice();
  Start(world, clock, setup.ContentRoot());
  for (auto _ : state) Start(world, clock, setup.ContentRoot());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 12 * kBundleBytes));
  host::Resources::Main().Clear();
}
BENCHMARK(BM_StartWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartCold(benchmark::State& state) {
  Setup& setup = Content();
  host::World world;
  double clock = 0;
  for (auto _ : state) {
    state.PauseTiming();
    setup.ClearDevice();
    state.ResumeTiming();
    Start(world, clock, setup.ContentRoot());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 12 * kBundleBytes));
  host::Resources::Main().Clear();
}
BENCHMARK(BM_StartCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HashBundles(benchmark::State& state) {
  Setup& setup = Content();
  std::vector<std::string> files;
  std::size_t bytes = 0;
  std::string error;
  for (const fs::path& file : setup.bundleFiles) {
    files.push_back(*host::Files::ReadFile(file, &error));
    bytes += files.back().size();
  }
  for (auto _ : state)
    for (const std::string& file : files) benchmark::DoNotOptimize(content::HashBytes(file));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_HashBundles)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs sha256sum on the files, its output thrown away; true when it succeeded.
bool RunSha256sum(const std::vector<fs::path>& files) {
  std::vector<std::string> arguments{"sha256sum"};
  for (const fs::path& file : files) arguments.push_back(file.string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "sha256sum", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The system tool on the same twelve files, process start included, files in the page cache.
void BM_Sha256sumTool(benchmark::State& state) {
  Setup& setup = Content();
  std::size_t bytes = 0;
  for (const fs::path& file : setup.bundleFiles) bytes += fs::file_size(file);
  for (auto _ : state)
    if (!RunSha256sum(setup.bundleFiles)) state.SkipWithError("sha256sum failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Sha256sumTool)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
