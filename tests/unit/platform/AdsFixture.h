#pragma once
// A fresh frame for the ads, offerwall and sign-in stand-ins: the shipped resources (the stand-ins'
// screens), a persistent folder of the test's own, the platform settings given by the test, the
// stand-ins started afresh, and a scripted identity provider answering "/testidp/token".
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "framework/Event.h"
#include "host/Files.h"
#include "platform/AppLovinManager.h"
#include "platform/PlatformSettings.h"
#include "platform/TapjoyManager.h"
#include "platform/standin/AdsStandIn.h"
#include "platform/standin/CloudSdk.h"
#include "platform/standin/MainThreadQueue.h"
#include "platform/standin/OfferwallStandIn.h"
#include "platform/standin/SignInSocialStandIn.h"
#include "unit/framework/FrameFixture.h"

namespace platformtest {

// The test identity provider: each request takes the next answer ("" is a refusal).
class IdentityTransport : public standin::CloudTransport {
 public:
  std::deque<std::string> tokens;
  std::vector<std::string> subjects;  // who was asked for, in order

  void Send(standin::CloudRequest request, Done done) override {
    const boost::json::value body = boost::json::parse(request.body);
    subjects.emplace_back(body.as_object().at("subject").as_string());
    std::string token = tokens.empty() ? "" : tokens.front();
    if (!tokens.empty()) tokens.pop_front();
    m_Pending.push_back({std::move(done),
                         token.empty()
                             ? standin::CloudResponse{404, R"({"error":{"message":"off"}})", {}}
                             : standin::CloudResponse{200, boost::json::serialize(boost::json::object{{"idToken", token}}), {}}});
  }
  void Poll() override {
    auto due = std::move(m_Pending);
    m_Pending.clear();
    for (auto& [done, response] : due) done(response);
  }

 private:
  std::vector<std::pair<Done, standin::CloudResponse>> m_Pending;
};

class AdsFixture : public frametest::FrameFixture {
 protected:
  // Quick stand-ins: answers on the next frame, a one-second rewarded ad.
  static boost::json::object QuickSettings() {
    return {
        {"ads",
         {{"sdk_key", "test-key"},
          {"aos_banner_placement", "banner-unit"},
          {"aos_interstitial_placement", "interstitial-unit"},
          {"aos_rewarded_video_placement", "rewarded-unit"},
          {"init_latency_s", 0},
          {"load_latency_s", 0},
          {"rewarded_duration_s", 1},
          {"interstitial_skip_s", 0.5},
          {"raise_focus_events", true}}},
        {"offerwall",
         {{"currency", "Rubies"},
          {"offers", boost::json::array{{{"name", "Test offer"}, {"amount", 30}}, {{"name", "Other offer"}, {"amount", 5}}}},
          {"latency_s", 0}}},
        {"social", {{"app_id", "100000000000001"}, {"init_latency_s", 0}}},
        {"google", boost::json::object{}},
    };
  }

  explicit AdsFixture(boost::json::object settings = QuickSettings()) {
    std::string error;
    const std::filesystem::path share = std::getenv("GLIMMERHAVEN_SHARE");
    EXPECT_TRUE(host::Files::Configure(share, m_Data.path(), &error)) << error;
    MountFolder(share / "resources");
    InitGame();
    UseSettings(std::move(settings));
    auto transport = std::make_unique<IdentityTransport>();
    identity = transport.get();
    standin::CloudSdk::Main().Reset();
    standin::CloudSdk::Main().SetTransport(std::move(transport));
  }
  ~AdsFixture() override {
    standin::MainThreadQueue::Main().Clear();
    standin::CloudSdk::Main().Reset();
    PlatformSettings::ClearOverrideForTests();
    AppLovinManager::OnConnect.Clear();
    TapjoyManager::OnConnect.Clear();
  }

  // Replaces the settings and starts every stand-in afresh with them.
  void UseSettings(boost::json::object settings) {
    PlatformSettings::OverrideForTests(std::move(settings));
    standin::MainThreadQueue::Main().Clear();
    standin::AdsStandIn::Main().Reset();
    standin::OfferwallStandIn::Main().Reset();
    standin::SignInSocialStandIn::Main().Reset();
    AppLovinSetting::Reload();
    AppLovinManager::OnConnect.Clear();
    TapjoyManager::OnConnect.Clear();
  }

  // Frames with the platform pump, as the cloud manager's tick runs it in the game.
  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) {
      RunFrames(1);
      standin::CloudSdk::Main().Poll();
      standin::MainThreadQueue::Main().Pump();
    }
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  const std::filesystem::path& dataDir() const { return m_Data.path(); }

  IdentityTransport* identity = nullptr;

 private:
  frametest::TempFolder m_Data;
};

// Busy and idle reports of an OnConnect event while the recorder lives.
class ConnectRecorder {
 public:
  explicit ConnectRecorder(Farlane::Event<bool>& event) : m_Event(event) {
    m_Token = event.Add([this](bool busy) { reports.push_back(busy); });
  }
  ~ConnectRecorder() { m_Event.Remove(m_Token); }
  ConnectRecorder(const ConnectRecorder&) = delete;
  ConnectRecorder& operator=(const ConnectRecorder&) = delete;

  std::vector<bool> reports;

 private:
  Farlane::Event<bool>& m_Event;
  Farlane::Event<bool>::Token m_Token;
};

}  // namespace platformtest
