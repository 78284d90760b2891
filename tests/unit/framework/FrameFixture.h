#pragma once
// A fresh frame for every test: a new world, an empty in-memory settings store, a temp resources
// folder mounted alone, a UI root tagged "UIRoot", a frame pump, and a catcher for log lines.
#include <unistd.h>
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <boost/json.hpp>

#include "framework/GameManager.h"
#include "framework/LocalizationSettings.h"
#include "framework/PoolManager.h"
#include "host/Device.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/Settings.h"
#include "host/World.h"

namespace frametest {

namespace fs = std::filesystem;

using TempFolder = testsupport::TempFolder;

// Collects the host log's lines (level and message) while it lives.
class LogCapture {
 public:
  struct Line {
    spdlog::level::level_enum level;
    std::string text;
  };

  LogCapture() : m_Sink(std::make_shared<Sink>()) { host::log::Logger().sinks().push_back(m_Sink); }
  ~LogCapture() { std::erase(host::log::Logger().sinks(), m_Sink); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const {
    std::lock_guard lock(m_Sink->linesMutex);
    return m_Sink->lines;
  }
  // Whether a line of at least `level` holds every one of `parts`.
  bool Has(spdlog::level::level_enum level, std::initializer_list<std::string_view> parts) const {
    const std::vector<Line> lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
      return l.level >= level &&
             std::all_of(parts.begin(), parts.end(), [&](std::string_view p) { return l.text.find(p) != std::string::npos; });
    });
  }
  std::string Dump() const {
    std::string all;
    for (const Line& l : Lines()) all += l.text + "\n";
    return all;
  }

 private:
  struct Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<Line> lines;
    mutable std::mutex linesMutex;

   protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
      std::lock_guard lock(linesMutex);
      lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
  };
  std::shared_ptr<Sink> m_Sink;
};

class FrameFixture : public testing::Test {
 protected:
  static constexpr float kFrameTime = 1 / 60.f;
  static constexpr std::string_view kUIRootTag = "UIRoot";

  // `Empty` leaves the scene to the test (the boot builds its own start scene).
  enum class Scene { WithUIRoot, Empty };

  explicit FrameFixture(Scene scene = Scene::WithUIRoot) {
    ResetProcessState();
    MountFolder(m_Resources.path());
    if (scene == Scene::WithUIRoot) {
      m_UIRoot = world.CreateObject("UIRoot");
      m_UIRoot->SetTag(std::string(kUIRootTag));
      m_UIRoot->SetSurviveSceneChange(true);
    }
  }
  ~FrameFixture() override { ResetProcessState(); }

  // Writes a resource file (relative path with its extension) and mounts the folder again so
  // the file is found.
  void PutResource(std::string_view relativePath, std::string_view text) {
    const fs::path file = m_Resources.path() / relativePath;
    fs::create_directories(file.parent_path());
    std::string error;
    ASSERT_TRUE(host::Files::WriteFileAtomic(file, text, &error)) << error;
    MountFolder(m_Resources.path());
  }
  void PutResource(std::string_view relativePath, const boost::json::value& json) {
    PutResource(relativePath, boost::json::serialize(json));
  }

  // A layer template: a root "Panel" of `depth` and the component `layerClass` with `fields`.
  // Returns its resource path (without the extension); every call writes a new file.
  std::string PutLayerTemplate(std::string_view layerClass, int depth, boost::json::object fields = {}) {
    boost::json::object panel;
    panel["type"] = "Panel";
    panel["m_Depth"] = depth;
    boost::json::object layer = std::move(fields);
    layer["type"] = layerClass;
    boost::json::object root;
    root["name"] = layerClass;
    root["components"] = boost::json::array{panel, layer};
    const std::string path = fmt::format("Layers/{}-{}", layerClass, ++m_TemplateCount);
    PutResource(path + ".json", root);
    return path;
  }

  void MountFolder(const fs::path& folder) {
    std::string error;
    ASSERT_TRUE(host::Resources::Main().Mount(folder, &error)) << error;
  }

  // Runs frames with a rising clock. One-shot input set before the call (back key, focus
  // changes) applies to the first of them only.
  void RunFrames(int count = 1) {
    for (int i = 0; i < count; ++i) {
      m_Clock += kFrameTime;
      world.Frame(kFrameTime, m_Clock);
      world.input().BeginFrame();
    }
  }

  // The layer stack with its UI root and the 720 × 1280 design, and the pools under the root.
  Farlane::GameManager& InitGame() {
    Farlane::GameManager& game = Farlane::GameManager::Instance();
    game.Initialization(kUIRootTag, 720, 1280);
    Farlane::PoolManager::Instance().Initialization(kUIRootTag);
    return game;
  }

  // Live components of type T anywhere in the scene, active or not.
  template <class T>
  std::vector<T*> LiveComponents() const {
    std::vector<T*> found;
    for (auto& root : world.roots())
      if (!root->destroyed()) root->GetComponentsInChildren<T>(found, true);
    return found;
  }
  template <class T>
  std::size_t CountLive() const {
    return LiveComponents<T>().size();
  }

  host::SceneObject* uiRoot() const { return m_UIRoot; }

  host::World world;  // first: the previous test's world is gone, and its singletons with it

 private:
  static void ResetProcessState() {
    host::Device::Reset();
    host::Device::SetScreen(720, 1280);
    host::Settings::Main().Close();
    host::Resources::Main().Clear();
    Farlane::GameManager::OnApplicationFocusEvent.Clear();
    Farlane::GameManager::OnChangeTopLayer.Clear();
    Farlane::LocalizationSettings::SetTopicHandler({});
  }

  TempFolder m_Resources;
  host::SceneObject* m_UIRoot = nullptr;
  double m_Clock = 0;
  int m_TemplateCount = 0;
};

}  // namespace frametest
