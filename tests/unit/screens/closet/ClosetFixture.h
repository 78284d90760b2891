#pragma once
// The lobby with its closet and clicker on the real layer stack and templates, over the real
// network manager and a backend that applies every update as sent (or refuses it on demand):
// what the screens show, the packets they send and the toasts and pop-ups they open.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "data/Constants.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/UIToast.h"
#include "screens/lobby/LobbyLinks.h"
#include "screens/lobby/UILobby.h"
#include "unit/net/RequestFixture.h"

namespace closettest {

// Answers every update with the packet itself, as the backend does when it accepts it.
class EchoTransport : public standin::CloudTransport {
 public:
  std::vector<boost::json::object> packets;
  bool refuse = false;

  void Send(standin::CloudRequest request, Done done) override {
    standin::CloudResponse response{404, "{}", {}};
    if (request.path == "/functions/onUpdateUserData") {
      boost::json::object packet =
          boost::json::parse(boost::json::parse(request.body).as_object().at("data").as_object().at("PACKET").as_string())
              .as_object();
      packets.push_back(packet);
      packet.erase("LOG");
      packet["ERROR"] = refuse ? 4 : 0;
      response = nettest::Result(boost::json::serialize(packet));
    }
    m_Pending.emplace_back(std::move(response), std::move(done));
  }
  void Poll() override {
    auto due = std::move(m_Pending);
    m_Pending.clear();
    for (auto& [response, done] : due) done(response);
  }

 private:
  std::vector<std::pair<standin::CloudResponse, Done>> m_Pending;
};

// What the lobby asks of the rest of the game, answered with nothing.
inline LobbyLinks QuietLinks() {
  LobbyLinks l;
  l.PlayEpisode = [](int) {};
  l.GetEpisodeData = [](int) -> const DirectionSEQData* { return nullptr; };
  l.ReqMainEpisodeReward = [](int, const ItemData&, std::function<void()>) {};
  l.ReqQuestUpdate = [](std::function<void()>) {};
  l.ReqMiniGameReward = [](int, int, std::function<void()>) {};
  l.ReqFreeChargeRubies = [](int) {};
  l.ShowOfferwall = [](std::function<void(int)>) {};
  l.IsTutorialFinished = [](kTUTORIAL) { return false; };
  l.PlayTutorial = [](kTUTORIAL) {};
  l.TutorialFinishEvent = [] {};
  l.SetVibration = [](bool) {};
  l.LogEvent = [](std::string_view) {};
  l.ScheduleNotification = [](const std::string&, const std::string&, int, int) {};
  l.CancelNotification = [](int) {};
  l.ClickButton = [](std::string_view) {};
  l.UserLoginStep = [](std::string_view) {};
  l.SavePlayTime = [](bool) {};
  l.Quit = [] {};
  return l;
}

class LobbyFixture : public nettest::RequestFixture {
 protected:
  LobbyFixture() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "generated");
    Farlane::PoolManager::Instance().Create<Farlane::UIToast>(Constants::kPREFAB_UI_TOAST, 2);
    LobbyLinks::Install(QuietLinks());
  }
  ~LobbyFixture() override { LobbyLinks::Install({}); }

  // Tables first (PutTable), then this: the player signed in with `document`, the lobby open.
  // Again in the same test: the lobby and its layers afresh for another document.
  UILobby* OpenLobby(std::string_view document) {
    Farlane::GameManager& game = Farlane::GameManager::Instance();
    if (m_Echo) {
      for (const char* layer :
           {"UIBottom", "UIHotel", "UILobby", "UICloset", "UILobbyDirection", "UIGameProgrssBar", "UIClicker"})
        if (Farlane::SLayer* open = game.FindByClassName(layer)) game.Pop(open);
      RunFrames(2);
    } else {
      Start(document);
      auto echo = std::make_unique<EchoTransport>();
      m_Echo = echo.get();
      standin::CloudSdk::Main().SetTransport(std::move(echo));
    }
    SignIn(document);
    EXPECT_TRUE(data().SetServerData(R"({"DT": )" + std::to_string(nettest::kNow) + "}"));
    game.Push<UILobby>(UILobby::kPREFAB_PATH);
    RunFrames(2);
    return game.GetObject<UILobby>();
  }

  EchoTransport& backend() { return *m_Echo; }
  // The packets sent since the last call, each without its log.
  std::vector<std::string> TakePackets() {
    std::vector<std::string> sent;
    for (boost::json::object p : m_Echo->packets) {
      p.erase("LOG");
      sent.push_back(boost::json::serialize(p));
    }
    m_Echo->packets.clear();
    return sent;
  }
  // The texts of the toasts showing now.
  std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    for (Farlane::UIToast* t : LiveComponents<Farlane::UIToast>())
      if (t->sceneObject().activeSelf() && t->m_Label) texts.push_back(t->m_Label->text());
    return texts;
  }
  Farlane::UIPopUp* OpenPopUp() {
    for (Farlane::UIPopUp* p : LiveComponents<Farlane::UIPopUp>())
      if (p->sceneObject().activeSelf()) return p;
    return nullptr;
  }
  // Touches the pop-up's button: 1 the left, 2 the right.
  void PressPopUpButton(int which) {
    Farlane::UIPopUp* popUp = OpenPopUp();
    ASSERT_NE(popUp, nullptr);
    std::vector<Farlane::UIPopUpButton*> buttons;
    for (Farlane::UIPopUpButton* b : LiveComponents<Farlane::UIPopUpButton>())
      if (b->sceneObject().activeInHierarchy()) buttons.push_back(b);
    ASSERT_GE(buttons.size(), static_cast<std::size_t>(which));
    std::sort(buttons.begin(), buttons.end(),
              [](auto* a, auto* b) { return a->transform().position().x < b->transform().position().x; });
    buttons[static_cast<std::size_t>(which - 1)]->OnTouchButton();
    RunFrames(3);
  }

 private:
  EchoTransport* m_Echo = nullptr;
};

}  // namespace closettest
