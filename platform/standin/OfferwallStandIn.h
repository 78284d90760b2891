#pragma once
// The offerwall SDK of this build: a "Test offerwall" screen listing the test offers of the
// settings; completing one reports it to the game's server (see ServiceReport.h) and then adds
// its amount to the vendor's balance, which lives in "offerwall_balance.json" of the persistent
// folder because the vendor keeps it across runs. An offer the server did not take is not
// credited, and the wall says so.
// Closing the wall dismisses the content. Balance and spend answer on a later frame.
//
// Settings, section "offerwall": "currency", "offers" [{name, amount}], "latency_s", and the
// failure switches "connect_fails", "request_fails", "balance_fails", "spend_fails".
#include <boost/describe.hpp>
#include <set>
#include <string>
#include <vector>

#include "host/SceneObject.h"
#include "platform/standin/OfferwallSdk.h"

namespace standin {

struct OfferwallOffer {
  std::string name;
  int amount = 0;
};
BOOST_DESCRIBE_STRUCT(OfferwallOffer, (), (name, amount))

struct OfferwallStandInSettings {
  std::string currency = "Rubies";
  std::vector<OfferwallOffer> offers;
  double latency_s = 0.3;
  bool connect_fails = false;
  bool request_fails = false;
  bool balance_fails = false;
  bool spend_fails = false;
};
BOOST_DESCRIBE_STRUCT(OfferwallStandInSettings, (),
                      (currency, offers, latency_s, connect_fails, request_fails, balance_fails, spend_fails))

class OfferwallStandIn final : public OfferwallSdk {
 public:
  static constexpr const char* kTEMPLATE = "Prefabs/UI/Platform/OfferwallScreen";
  static constexpr const char* kROW_TEMPLATE = "Prefabs/UI/Platform/OfferwallOffer";
  static constexpr float kROW_SPACING = 150;
  static constexpr const char* kNOT_CONFIRMED = "The offer could not be confirmed. Try again later.";

  static OfferwallStandIn& Main();

  void Connect() override;
  bool IsConnected() const override { return m_Connected; }
  void RequestContent(const std::string& placement) override;
  bool IsContentReady(const std::string& placement) const override { return m_Ready.count(placement) > 0; }
  void ShowContent(const std::string& placement) override;
  void GetCurrencyBalance() override;
  void SpendCurrency(int amount) override;

  // What the player does on the wall (its buttons call these; so do tests).
  void CompleteOffer(std::size_t index);
  void CloseWall();

  bool IsShowing() const { return m_Screen != nullptr; }
  host::SceneObject* Screen() const { return m_Screen; }
  // The vendor's balance as kept in its file (0 when there is none).
  int StoredBalance() const;
  OfferwallStandInSettings& Settings() { return m_Settings; }
  // Forgets the connection, the content, the subscribers and the screen and reads the settings
  // again; the balance file stays, as the vendor's does (tests).
  void Reset();

 private:
  OfferwallStandIn() { Reset(); }
  void Raise(OfferwallEvent event);
  void RaiseLater(OfferwallEvent event);
  bool StoreBalance(int balance, std::string* error) const;
  void CreditOffer(const OfferwallOffer& offer);
  void ShowBalance() const;

  OfferwallStandInSettings m_Settings;
  bool m_Connected = false;
  std::set<std::string> m_Ready;
  host::SceneObject* m_Screen = nullptr;
  std::string m_ShownPlacement;
  int m_Shown = 0;  // counts the walls shown, so that a late answer does not write on a new one
};

}  // namespace standin
