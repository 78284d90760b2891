#pragma once
// The title layer from its shipped template over a scripted backend: the server data, the
// sign-in and the whole-document answer come from tables; content comes from a folder reached
// by a file URL. Frames run until the flow reaches what a test waits for.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/GameComposition.h"
#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/ResourceManager.h"
#include "framework/UIPopUp.h"
#include "host/Settings.h"
#include "screens/title/UITitle.h"
#include "ui/Label.h"
#include "unit/net/NetFixture.h"

namespace titletest {

// The server data of a client the server knows: version 83 uses content version 1.
inline std::string ServerData(int essentialVersion = 83, int versionCode = 83) {
  return fmt::format(R"({{"DT": 1700000000000, "PLATFORM": {{"AOS": {{"ESSENTIAL_VERSION": {}, "REVIEW_VERSION": 0,
      "URL": "https://store.example/glimmerhaven", "VERSION": [{{"VERSION_CODE": {}, "BUNDLE_VERSION": 1}}]}}}}}})",
                     essentialVersion, versionCode);
}

inline constexpr std::string_view kNewPlayer = R"({"DT": 100, "ITEM_DATA": {"304": 5}})";

class TitleFixture : public nettest::NetFixture {
 protected:
  // The game's own composition: the title opens the lobby and brings up the episodes it links.
  TitleFixture() {
    ComposeGame();
    transport().answers["/functions/onGetServerData"] = nettest::Result(ServerData());
    transport().answers["/functions/onGetAll"] = nettest::Result(kNewPlayer);
    FirebaseManager& firebase = FirebaseManager::Instance();
    firebase.Initialization();
    firebase.CheckAndFixDependenciesAsync({});
    RunFrames(2);
  }
  ~TitleFixture() override {
    NetworkManager::OnSignIn.Clear();
    NetworkManager::OnAccountDropped.Clear();
  }

  UITitle* PushTitle() {
    Farlane::GameManager::Instance().Push<UITitle>(Constants::kPREFAB_UI_TITLE);
    UITitle* title = Farlane::GameManager::Instance().GetObject<UITitle>();
    EXPECT_NE(title, nullptr) << "the title template did not load";
    return title;
  }
  // A title told to start, as the start-up object does.
  UITitle* StartTitle() {
    UITitle* title = PushTitle();
    if (title) Farlane::GameManager::Instance().Notify<UITitle>(UITitle::kNOTIFY::CheckValidClient);
    return title;
  }

  bool RunUntil(const std::function<bool()>& done, int maxFrames = 900) {
    for (int i = 0; i < maxFrames && !done(); ++i) RunFrames(1);
    return done();
  }
  bool RunUntilState(UITitle* title, UITitle::kSTATE state) {
    return RunUntil([&] { return title->State() == state; });
  }

  static bool Visible(const host::SceneObject* node) { return node && node->activeInHierarchy(); }

  // The one open pop-up, or nullptr when none or several are open.
  Farlane::UIPopUp* OpenPopUp() {
    Farlane::UIPopUp* open = nullptr;
    for (Farlane::UIPopUp* p : LiveComponents<Farlane::UIPopUp>())
      if (p->sceneObject().activeSelf()) {
        if (open) return nullptr;
        open = p;
      }
    return open;
  }
  std::vector<std::string> ButtonCaptions(const Farlane::UIPopUp& popUp) {
    std::vector<std::string> captions;
    for (const Farlane::UIPopUpButton* b : popUp.Buttons())
      captions.push_back(b->m_ButtonLabelText ? b->m_ButtonLabelText->text() : std::string());
    return captions;
  }
  const std::string& BundleText(int n) { return Farlane::TextManager::Instance().GetBundleText(n); }

  // Requests sent to `path` so far.
  int SentCount(std::string_view path) {
    int n = 0;
    for (const standin::CloudRequest& r : transport().sent) n += r.path == path ? 1 : 0;
    return n;
  }

  void StoreConfig(bool firstConnect, kLOGIN_TYPE loginType) {
    ConfigData& config = DataManager::Instance().GetConfigData();
    config.IS_FIRST_CONNECT = firstConnect;
    config.LOGIN_TYPE = loginType;
    DataManager::Instance().SaveConfigData();
  }
};

}  // namespace titletest
