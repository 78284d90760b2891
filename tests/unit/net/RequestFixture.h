#pragma once
// The requests against a scripted backend that accepts every update: a request is run on a small
// local document with the clock held at kNow, and what it sent, whether its callback ran and
// which pop-ups it opened are collected.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "unit/net/NetFixture.h"

namespace nettest {

inline constexpr std::int64_t kNow = 1752000000000;  // 2025-07-08, the clock of every request

struct RequestOutcome {
  std::string packet;  // the packet sent, or "nothing"
  bool calledBack = false;
  std::vector<std::string> popUps;
};

class RequestFixture : public NetFixture {
 protected:
  using Request = std::function<void(NetworkManager&, NetworkManager::Callback)>;

  // One row of a packet table: the request, the exact packet it sends ("nothing" when none),
  // whether its callback runs, the server text of the pop-up it shows, and the document it runs
  // on (empty: the one given to Start).
  struct Case {
    std::string name;
    Request request;
    std::string packet;
    bool calledBack = true;
    std::optional<int> popUp = std::nullopt;
    std::string_view document = {};
  };

  // Tables first (PutTable), then this, with the document the cases run on unless they say.
  void Start(std::string_view document) {
    m_Document = document;
    data().Initialization();
    SignInGuest();
    transport().answers["/functions/onUpdateUserData"] = Result(R"({"ERROR":0})");
  }

  // The document is signed in afresh for each run; the mails' texts in every language are left
  // out of the packet (the mail builder's own tests cover them).
  RequestOutcome Run(std::string_view document, const Request& request) {
    SignIn(document);
    EXPECT_TRUE(data().SetServerData(R"({"DT": )" + std::to_string(kNow) + "}"));
    transport().sent.clear();
    const std::size_t popUpsBefore = OpenPopUpTexts().size();
    RequestOutcome outcome;
    request(net(), [&outcome] { outcome.calledBack = true; });
    RunFrames(3);
    outcome.packet = SentPacket();
    const std::vector<std::string> popUps = OpenPopUpTexts();
    outcome.popUps.assign(popUps.begin() + static_cast<std::ptrdiff_t>(std::min(popUpsBefore, popUps.size())), popUps.end());
    return outcome;
  }

  static std::string BundleText(int n) { return Farlane::TextManager::Instance().GetBundleText(n); }

  // Each request, refused by the server (its answer set by the test), sends its packet but runs
  // no callback, shows the update-failure pop-up and leaves the local copy as it was.
  void CheckRefused(std::string_view document, const std::vector<Request>& requests) {
    for (std::size_t i = 0; i < requests.size(); ++i) {
      SCOPED_TRACE(i);
      SignIn(document);
      const boost::json::object before = Document();
      const RequestOutcome outcome = Run(document, requests[i]);
      EXPECT_NE(outcome.packet, "nothing");
      EXPECT_FALSE(outcome.calledBack);
      EXPECT_EQ(outcome.popUps, std::vector<std::string>{LocalText(70004)});
      EXPECT_EQ(Document(), before);
    }
  }

  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const RequestOutcome outcome = Run(c.document.empty() ? m_Document : c.document, c.request);
      EXPECT_EQ(outcome.packet, c.packet);
      EXPECT_EQ(outcome.calledBack, c.calledBack);
      const std::vector<std::string> popUps =
          c.popUp ? std::vector<std::string>{BundleText(*c.popUp)} : std::vector<std::string>{};
      EXPECT_EQ(outcome.popUps, popUps);
    }
  }

 private:
  std::string_view m_Document;

  std::string SentPacket() {
    std::optional<boost::json::object> packet;
    for (const standin::CloudRequest& r : transport().sent) {
      if (r.path != "/functions/onUpdateUserData") continue;
      EXPECT_FALSE(packet) << "one request sends one packet";
      const boost::json::object args = boost::json::parse(r.body).as_object().at("data").as_object();
      packet = boost::json::parse(args.at("PACKET").as_string()).as_object();
    }
    if (!packet) return "nothing";
    if (boost::json::object* mails = packet->contains("MAIL") ? packet->at("MAIL").if_object() : nullptr)
      for (auto& mail : *mails)
        if (boost::json::object* fields = mail.value().if_object()) fields->erase("LOCALIZATION");
    return boost::json::serialize(*packet);
  }
};

}  // namespace nettest
