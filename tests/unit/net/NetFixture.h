#pragma once
// A fresh frame with the data manager, the pop-up pool, the loading layer's template and a
// scripted backend: each request's path is answered from a table, on a later frame.
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "host/Files.h"
#include "net/NetworkManager.h"
#include "platform/FirebaseManager.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/CloudSdk.h"
#include "platform/standin/MainThreadQueue.h"
#include "ui/Label.h"
#include "unit/data/DataFixture.h"

namespace nettest {

// Answers requests from a table of path → response; unknown paths get a 404.
class ScriptedTransport : public standin::CloudTransport {
 public:
  std::map<std::string, standin::CloudResponse> answers;
  std::vector<standin::CloudRequest> sent;

  void Send(standin::CloudRequest request, Done done) override {
    sent.push_back(request);
    auto it = answers.find(request.path);
    // The answer is copied here, so a change to the table after this call does not reach a request
    // already sent.
    standin::CloudResponse response = it != answers.end() ? it->second : standin::CloudResponse{404, "{}", {}};
    m_Pending.emplace_back(std::move(response), std::move(done));
  }
  void Poll() override {
    // The queue is moved out before any callback runs: a callback may send a follow-up request,
    // which then lands in the emptied queue and waits for the next Poll instead of growing the
    // container under the loop.
    auto due = std::move(m_Pending);
    m_Pending.clear();
    for (auto& [response, done] : due) done(response);
  }

 private:
  std::deque<std::pair<standin::CloudResponse, Done>> m_Pending;
};

// The result travels as a string inside the outer object, not as nested JSON: {"ERROR":0} becomes
// {"result":"{\"ERROR\":0}"}.
inline standin::CloudResponse Result(std::string_view resultJson) {
  return {200, boost::json::serialize(boost::json::object{{"result", resultJson}}), {}};
}

class NetFixture : public datatest::DataFixture {
 protected:
  NetFixture() {
    std::string error;
    EXPECT_TRUE(host::Files::Configure(std::getenv("GLIMMERHAVEN_SHARE"), m_Data.path(), &error)) << error;
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "resources");
    InitGame();
    Farlane::PoolManager::Instance().Create<Farlane::UIPopUp>("Prefabs/UI/Popup/UIPopUp", 1);
    Farlane::TextManager::Instance().LoadLocalTextFile(Farlane::TextManager::kLOCAL_TEXT_PATH);
    const std::optional<std::string> serverTexts = host::Files::ReadFile(
        std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "resources/Scripts/STRING_SERVER.json", &error);
    EXPECT_TRUE(serverTexts) << error;
    Farlane::TextManager::Instance().LoadBundleTextFile(serverTexts.value_or("[]"));
    standin::CloudSdk::Main().Reset();
    auto transport = std::make_unique<ScriptedTransport>();
    // The SDK takes ownership on the next line, so this plain pointer is for access only and must
    // not be used once another transport has been set.
    m_Transport = transport.get();
    standin::CloudSdk::Main().SetTransport(std::move(transport));
    m_Transport->answers["/auth/signUp"] = {
        200, R"({"idToken":"id-token-1","refreshToken":"refresh-1","localId":"user-1","expiresIn":"3600"})", {}};
    m_Transport->answers["/auth/token"] = {
        200, R"({"idToken":"id-token-2","refreshToken":"refresh-1","localId":"user-1","expiresIn":"3600"})", {}};
  }
  ~NetFixture() override {
    standin::CloudSdk::Main().Reset();
    standin::MainThreadQueue::Main().Clear();
    PlatformSettings::ClearOverrideForTests();
  }

  NetworkManager& net() { return NetworkManager::Instance(); }

  // Runs frames until `done` holds, for at most ten seconds of real time (a real server answers
  // on its own time).
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the first frame, so one that already holds returns true
    // without running any.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  ScriptedTransport& transport() { return *m_Transport; }

  // The SDK made ready and a guest signed in.
  void SignInGuest() {
    FirebaseManager& firebase = FirebaseManager::Instance();
    firebase.Initialization();
    firebase.CheckAndFixDependenciesAsync({});
    RunFrames(2);
    // Starting from Cancel makes a callback that never ran fail the assertion below, just as a
    // refused sign-in does.
    FirebaseManager::kAUTH_STATE state = FirebaseManager::kAUTH_STATE::Cancel;
    firebase.SignInGuest([&](FirebaseManager::kAUTH_STATE s) { state = s; });
    RunFrames(4);
    ASSERT_EQ(state, FirebaseManager::kAUTH_STATE::Success);
  }

  // The texts of the pop-ups that are open now.
  std::vector<std::string> OpenPopUpTexts() {
    std::vector<std::string> texts;
    // Pooled pop-ups that are closed stay alive but inactive, so they are skipped here.
    for (Farlane::UIPopUp* p : LiveComponents<Farlane::UIPopUp>())
      if (p->sceneObject().activeSelf() && p->m_LabelText) texts.push_back(p->m_LabelText->text());
    return texts;
  }

  const std::string& LocalText(int n) { return Farlane::TextManager::Instance().GetLocalText(n); }

 private:
  frametest::TempFolder m_Data;
  ScriptedTransport* m_Transport = nullptr;
};

}  // namespace nettest
