#include "platform/standin/OfferwallStandIn.h"

#include <fmt/format.h>

#include <boost/json.hpp>
#include <limits>
#include <optional>

#include "framework/GameManager.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Transform.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/AdsOverlay.h"
#include "platform/standin/MainThreadQueue.h"
#include "platform/standin/ServiceReport.h"
#include "ui/Template.h"

namespace standin {

namespace {

constexpr const char* kBalanceFile = "offerwall_balance.json";

std::filesystem::path BalancePath() {
  const std::filesystem::path& dir = host::Files::PersistentDir();
  return dir.empty() ? std::filesystem::path() : dir / kBalanceFile;
}

// The kept balance: 0 when there is no file yet; nullopt with the reason for a damaged one.
std::optional<int> ReadBalance(std::string* error) {
  const std::filesystem::path path = BalancePath();
  std::error_code ec;
  // Having no persistent folder also reads as 0, though StoreBalance refuses to write in that
  // case.
  if (path.empty() || !std::filesystem::exists(path, ec)) return 0;
  const std::optional<std::string> text = host::Files::ReadFile(path, error);
  const std::optional<boost::json::value> saved = text ? host::ParseJson(*text, error) : std::nullopt;
  // Points into `saved`, which must stay alive until the value is returned. A failed read, a
  // failed parse, a non-object or a missing key all end as null here.
  const boost::json::value* balance = saved && saved->is_object() ? saved->as_object().if_contains("balance") : nullptr;
  // A balance of 250 is accepted; "250" in quotes, 2.5, -1 and anything above the int range are
  // refused. The bounds make the cast below lossless.
  if (!balance || !balance->is_int64() || balance->as_int64() < 0 || balance->as_int64() > std::numeric_limits<int>::max()) {
    *error = fmt::format("{}: \"balance\" must be a whole number from 0 to {}", path.string(), std::numeric_limits<int>::max());
    return std::nullopt;
  }
  return static_cast<int>(balance->as_int64());
}

}  // namespace

OfferwallSdk& Offerwall() { return OfferwallStandIn::Main(); }

// The first call constructs the object, and its constructor runs Reset, so the settings are read
// at that moment.
OfferwallStandIn& OfferwallStandIn::Main() {
  static OfferwallStandIn sdk;
  return sdk;
}

void OfferwallStandIn::Reset() {
  OnEvent.Clear();
  m_Settings = PlatformSettings::Section<OfferwallStandInSettings>("offerwall");
  m_Connected = false;
  m_Ready.clear();
  m_Screen = nullptr;  // it belonged to the world that is gone
  Farlane::GameManager::SetBackKeyTaker({});
  m_ShownPlacement.clear();
}

// Calls the subscribers at once, so it is meant for code already running in a delayed callback; a
// method called directly by the game uses RaiseLater.
void OfferwallStandIn::Raise(OfferwallEvent event) { OnEvent.Raise(event); }

void OfferwallStandIn::RaiseLater(OfferwallEvent event) {
  MainThreadQueue::Main().Post([this, event] { Raise(event); });
}

void OfferwallStandIn::Connect() {
  overlay::After(m_Settings.latency_s, [this] {
    if (m_Settings.connect_fails) {
      Raise({OfferwallEventType::ConnectFailure, {}, {}, 0, "connect refused (setting \"offerwall\".\"connect_fails\")"});
      return;
    }
    // Set before the event, so a subscriber can request content from inside its ConnectSuccess
    // handler.
    m_Connected = true;
    Raise({OfferwallEventType::ConnectSuccess});
  });
}

void OfferwallStandIn::RequestContent(const std::string& placement) {
  if (!m_Connected) {
    RaiseLater({OfferwallEventType::RequestFailure, placement, {}, 0, "not connected"});
    return;
  }
  // The placement is captured by value, because the caller's string may be gone when the latency
  // is over.
  overlay::After(m_Settings.latency_s, [this, placement] {
    if (m_Settings.request_fails) {
      Raise({OfferwallEventType::RequestFailure, placement, {}, 0, "no content (setting \"offerwall\".\"request_fails\")"});
      return;
    }
    Raise({OfferwallEventType::RequestSuccess, placement});
    // Inserted between the two events: a placement requested for the first time is not yet ready
    // during RequestSuccess but is during ContentReady. Requesting it twice still leaves one
    // entry.
    m_Ready.insert(placement);
    Raise({OfferwallEventType::ContentReady, placement});
  });
}

void OfferwallStandIn::ShowContent(const std::string& placement) {
  if (!IsContentReady(placement) || m_Screen) return;
  m_Ready.erase(placement);
  m_Screen = overlay::Show(kTEMPLATE);
  ++m_Shown;
  if (!m_Screen) {
    RaiseLater({OfferwallEventType::ContentDismiss, placement});
    return;
  }
  m_ShownPlacement = placement;
  // As on a phone, the back key closes the wall rather than reaching the game behind it.
  Farlane::GameManager::SetBackKeyTaker([this] { CloseWall(); });
  overlay::SetText(m_Screen, "Window/Title", "Test offerwall");
  overlay::OnClick(m_Screen, "Window/Close", [this] { CloseWall(); });
  host::SceneObject* list = m_Screen->Find("Window/List");
  for (std::size_t i = 0; list && i < m_Settings.offers.size(); ++i) {
    std::string error;
    host::SceneObject* row = ui::Templates::Instantiate(kROW_TEMPLATE, list, &error);
    if (!row) {
      host::log::Error("offerwall stand-in: {}", error);
      break;
    }
    row->transform().SetLocalPosition({0, -kROW_SPACING * static_cast<float>(i), 0});
    const OfferwallOffer& offer = m_Settings.offers[i];
    overlay::SetText(row, "Name", offer.name);
    overlay::SetText(row, "Amount", fmt::format("+{} {}", offer.amount, m_Settings.currency));
    overlay::OnClick(row, "Touch", [this, i] { CompleteOffer(i); });
  }
  ShowBalance();
  RaiseLater({OfferwallEventType::ContentShow, placement});
}

// Needs an open screen; both callers make sure of that first.
void OfferwallStandIn::ShowBalance() const {
  std::string error;
  const std::optional<int> balance = ReadBalance(&error);
  overlay::SetText(m_Screen, "Window/Balance",
                   balance ? fmt::format("Your balance: {} {}", *balance, m_Settings.currency) : "Balance unavailable");
}

void OfferwallStandIn::CompleteOffer(std::size_t index) {
  if (!m_Screen || index >= m_Settings.offers.size()) return;
  const OfferwallOffer offer = m_Settings.offers[index];
  if (offer.amount <= 0) {
    host::log::Error("offerwall stand-in: the offer \"{}\" is not credited: its amount must be positive", offer.name);
    return;
  }
  // As offerwall vendors do, the completion is reported to the game's server before the balance
  // grows, so the server has the offer by the time the game spends the balance.
  const int shown = m_Shown;
  ReportCompletedOffer(offer.amount, [this, offer, shown](ReportOutcome outcome) {
    if (outcome == ReportOutcome::Failed) {
      if (m_Screen && shown == m_Shown) overlay::SetText(m_Screen, "Window/Balance", kNOT_CONFIRMED);
      return;
    }
    CreditOffer(offer);
  });
}

void OfferwallStandIn::CreditOffer(const OfferwallOffer& offer) {
  std::string error;
  const std::optional<int> balance = ReadBalance(&error);
  if (!balance || *balance > std::numeric_limits<int>::max() - offer.amount || !StoreBalance(*balance + offer.amount, &error)) {
    host::log::Error("offerwall stand-in: the offer \"{}\" is not credited: {}", offer.name,
                     error.empty() ? "the balance must stay in range" : error);
    return;
  }
  if (m_Screen) ShowBalance();
}

void OfferwallStandIn::CloseWall() {
  if (!m_Screen) return;
  Farlane::GameManager::SetBackKeyTaker({});
  overlay::Close(m_Screen);
  RaiseLater({OfferwallEventType::ContentDismiss, m_ShownPlacement});
}

void OfferwallStandIn::GetCurrencyBalance() {
  overlay::After(m_Settings.latency_s, [this] {
    std::string error;
    const std::optional<int> balance = m_Settings.balance_fails ? std::nullopt : ReadBalance(&error);
    if (!balance) {
      Raise({OfferwallEventType::BalanceFailure,
             {},
             m_Settings.currency,
             0,
             m_Settings.balance_fails ? "balance refused (setting \"offerwall\".\"balance_fails\")" : error});
      return;
    }
    Raise({OfferwallEventType::Balance, {}, m_Settings.currency, *balance});
  });
}

void OfferwallStandIn::SpendCurrency(int amount) {
  overlay::After(m_Settings.latency_s, [this, amount] {
    std::string error;
    const std::optional<int> balance = ReadBalance(&error);
    if (m_Settings.spend_fails)
      error = "spend refused (setting \"offerwall\".\"spend_fails\")";
    else if (balance && (amount <= 0 || amount > *balance))
      error = fmt::format("cannot spend {} of {}", amount, *balance);
    if (!error.empty() || !balance || !StoreBalance(*balance - amount, &error)) {
      Raise({OfferwallEventType::SpendFailure, {}, m_Settings.currency, balance.value_or(0), error});
      return;
    }
    Raise({OfferwallEventType::Spend, {}, m_Settings.currency, *balance - amount});
  });
}

int OfferwallStandIn::StoredBalance() const {
  std::string error;
  // A damaged file also gives 0 here, and the reason is dropped.
  return ReadBalance(&error).value_or(0);
}

// Does not check the range itself; callers pass a value from 0 to the int maximum, which
// ReadBalance will accept again.
bool OfferwallStandIn::StoreBalance(int balance, std::string* error) const {
  const std::filesystem::path path = BalancePath();
  if (path.empty()) {
    *error = "no persistent folder";
    return false;
  }
  return host::Files::WriteFileAtomic(path, boost::json::serialize(boost::json::object{{"balance", balance}}), error);
}

}  // namespace standin
