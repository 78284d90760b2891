#pragma once
// The mail box, its pop-ups and the attendance board on the real layer stack with the shipped
// templates, against a scripted backend that echoes each update as its answer, so the local
// copy changes as the server's would.
#include <gtest/gtest.h>
#include <boost/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "data/Constants.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/UIToast.h"
#include "unit/net/NetFixture.h"
#include "unit/net/RequestFixture.h"

namespace mailtest {

using nettest::kNow;

class MailFixture : public nettest::NetFixture {
 protected:
  MailFixture() {
    MountFolder(std::filesystem::path(std::getenv("GLIMMERHAVEN_SHARE")) / "generated");
    PutTable("ITEM", R"([{"INDEX": 302, "TYPE": 1}, {"INDEX": 304, "TYPE": 1}, {"INDEX": 305, "TYPE": 1},
                         {"INDEX": 401, "TYPE": 7}, {"INDEX": 402, "TYPE": 7}, {"INDEX": 430, "TYPE": 6},
                         {"INDEX": 801, "TYPE": 4}, {"INDEX": 802, "TYPE": 4}])");
    PutTable("SELECTITEM", R"([{"INDEX": 801, "SELECT_QTY": 1, "DESC_STRING": 13501, "REWARD_LIST": [
                                 {"TYPE": 1, "ITEM_CODE": 302, "QTY": 3}, {"TYPE": 1, "ITEM_CODE": 304, "QTY": 10}]},
                               {"INDEX": 802, "SELECT_QTY": 2, "DESC_STRING": 13502, "REWARD_LIST": [
                                 {"TYPE": 1, "ITEM_CODE": 302, "QTY": 3}, {"TYPE": 1, "ITEM_CODE": 304, "QTY": 10},
                                 {"TYPE": 1, "ITEM_CODE": 305, "QTY": 100}]}])");
    PutTable("VALUE", R"([{"INDEX": 1201, "VALUE": 7}])");
    PutTable("PUZZLE", R"([{"INDEX": 430, "MIN": 1, "MAX": 3}])");
    data().Initialization();
    SignInGuest();
    // Signed in: from here on the backend answers each update with its own packet.
    auto backend = std::make_unique<EchoBackend>();
    m_Backend = backend.get();
    standin::CloudSdk::Main().SetTransport(std::move(backend));
    Farlane::PoolManager::Instance().Create<Farlane::UIToast>(Constants::kPREFAB_UI_TOAST, 1);
  }

  // Signs `document` in with the clock at kNow; every update is answered with its own packet.
  void Start(std::string_view document) {
    SignIn(document);
    ASSERT_TRUE(data().SetServerData(R"({"DT": )" + std::to_string(kNow) + "}"));
  }

  void EchoUpdates() { m_Backend->refuse = false; }
  void RefuseUpdates() { m_Backend->refuse = true; }

  void Frames(int count = 3) { RunFrames(count); }

  // The packets sent with "onUpdateUserData", in order.
  std::vector<boost::json::object> Packets() const {
    std::vector<boost::json::object> packets;
    for (const standin::CloudRequest& r : m_Backend->sent)
      if (r.path == kUPDATE) packets.push_back(PacketOf(r));
    return packets;
  }

  // The texts of the toasts shown now.
  std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    for (Farlane::UIToast* t : LiveComponents<Farlane::UIToast>())
      if (t->sceneObject().activeSelf() && t->m_Label) texts.push_back(t->m_Label->text());
    return texts;
  }

  static std::string BundleText(int n) { return Farlane::TextManager::Instance().GetBundleText(n); }

  Farlane::GameManager& game() { return Farlane::GameManager::Instance(); }

 private:
  static constexpr std::string_view kUPDATE = "/functions/onUpdateUserData";

  static boost::json::object PacketOf(const standin::CloudRequest& r) {
    const boost::json::value args = boost::json::parse(r.body).as_object().at("data");
    return boost::json::parse(args.as_object().at("PACKET").as_string()).as_object();
  }

  // Answers an update with its packet (the merge then changes the local copy as the server's
  // document changed), or refuses it; anything else is not found.
  struct EchoBackend : standin::CloudTransport {
    std::vector<standin::CloudRequest> sent;
    bool refuse = false;
    std::vector<std::pair<standin::CloudResponse, Done>> pending;

    void Send(standin::CloudRequest request, Done done) override {
      sent.push_back(request);
      standin::CloudResponse response{404, "{}", {}};
      if (request.path == kUPDATE) {
        boost::json::object answer = PacketOf(request);
        answer.erase("LOG");
        answer["ERROR"] = refuse ? 4 : 0;
        response = nettest::Result(boost::json::serialize(answer));
      }
      pending.emplace_back(std::move(response), std::move(done));
    }
    void Poll() override {
      auto due = std::move(pending);
      pending.clear();
      for (auto& [response, done] : due) done(response);
    }
  };
  EchoBackend* m_Backend = nullptr;
};

}  // namespace mailtest
