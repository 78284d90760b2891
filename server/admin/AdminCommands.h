#pragma once

// What glimmerhaven-admin does, beside a running server on the same database: each command
// checks its input, acts through the store (or on the server-data file) and leaves one row in
// the audit table naming the operator, the action, its target and its outcome.

#include "server/admin/Mailing.h"
#include "server/store/Store.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace server::admin {

inline constexpr const char* kEveryoneOption = "all";
inline constexpr std::size_t kMailBatch = 500;

class AdminCommands {
 public:
  // out receives what the operator reads; operator_name goes into every audit row.
  AdminCommands(Store& store, std::ostream& out, std::string operator_name,
                std::function<std::int64_t()> now_ms);

  // to is a user id or "all". Prints the mail id and how many mailboxes took it.
  void Mail(const std::string& to, const MailOrder& order);
  void PublishNotice(const std::filesystem::path& server_data, const std::filesystem::path& file);
  void WithdrawNotice(const std::filesystem::path& server_data, std::int64_t id);
  void SetBanned(const std::string& uid, bool banned);
  // One line per ledger row: time (UTC), reason, item code, change, before, after.
  void PrintLedger(const std::string& uid);
  // The newest entries of the audit table, one line each.
  void PrintAudit(std::size_t last);

 private:
  void RequireUser(const std::string& uid);
  void Record(std::string action, std::string target, std::string detail);

  Store& store_;
  std::ostream& out_;
  std::string operator_;
  std::function<std::int64_t()> now_ms_;
};

// "2027-01-02T14:42:38.123Z"
std::string UtcTime(std::int64_t ms);

}  // namespace server::admin
