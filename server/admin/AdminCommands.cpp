#include "server/admin/AdminCommands.h"

#include "server/admin/AdminError.h"
#include "server/admin/Notices.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <boost/json/serialize.hpp>

#include <chrono>
#include <fstream>
#include <sstream>

namespace server::admin {
namespace {

namespace json = boost::json;

constexpr std::size_t kLargestNoticeFile = 64 * 1024;

std::string ReadNoticeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text(kLargestNoticeFile + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad() || (!in && !in.eof())) {
    throw AdminError(fmt::format("notice file {}: cannot be read", file.string()));
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kLargestNoticeFile) {
    throw AdminError(
        fmt::format("notice file {}: larger than {} bytes", file.string(), kLargestNoticeFile));
  }
  return text;
}

}  // namespace

std::string UtcTime(std::int64_t ms) {
  const std::chrono::sys_time<std::chrono::milliseconds> time{std::chrono::milliseconds(ms)};
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", std::chrono::floor<std::chrono::seconds>(time),
                     ((ms % 1000) + 1000) % 1000);
}

AdminCommands::AdminCommands(Store& store, std::ostream& out, std::string operator_name,
                             std::function<std::int64_t()> now_ms)
    : store_(store), out_(out), operator_(std::move(operator_name)), now_ms_(std::move(now_ms)) {}

void AdminCommands::RequireUser(const std::string& uid) {
  CheckUid(uid);
  if (!store_.Account(uid)) {
    throw AdminError(fmt::format("no user {}", uid));
  }
}

void AdminCommands::Record(std::string action, std::string target, std::string detail) {
  store_.AppendAudit({now_ms_(), std::move(action), std::move(target),
                      json::serialize(json::object{{"operator", operator_}, {"outcome", detail}})});
}

void AdminCommands::Mail(const std::string& to, const MailOrder& order) {
  const bool everyone = to == kEveryoneOption;
  if (!everyone) {
    RequireUser(to);
  }
  ServerMail mail{0, everyone ? ServerMail::kEveryone : to, BuildMail(order, now_ms_()), 0};
  mail.mail_id = store_.CreateServerMail(mail.recipient, mail.mail);
  const std::string rewards = json::serialize(mail.mail.at("REWARD"));
  Delivery delivery;
  try {
    if (everyone) {
      delivery = DeliverToEveryone(store_, mail, kMailBatch, [&](const Delivery& so_far) {
        delivery = so_far;
        out_ << fmt::format("mail {}: {} mailboxes so far\n", mail.mail_id, so_far.delivered)
             << std::flush;
      });
    } else {
      (DeliverMail(store_, to, mail) ? delivery.delivered : delivery.already_held)++;
    }
  } catch (const std::exception& error) {
    // A run stopped half way is recorded too: the mailboxes counted have the mail.
    Record("mail", to,
           fmt::format("mail {} stopped after {} mailboxes: {}; {}", mail.mail_id,
                       delivery.delivered, error.what(), rewards));
    throw;
  }
  std::string outcome =
      fmt::format("mail {} delivered to {} mailboxes ({} held it already, {} users gone)",
                  mail.mail_id, delivery.delivered, delivery.already_held, delivery.gone);
  if (!delivery.unreadable.empty()) {
    outcome +=
        fmt::format("; unreadable documents left out: {}", fmt::join(delivery.unreadable, " "));
  }
  Record("mail", to, fmt::format("{}; {}", outcome, rewards));
  out_ << outcome << "\n";
}

void AdminCommands::PublishNotice(const std::filesystem::path& server_data,
                                  const std::filesystem::path& file) {
  if (server_data.empty()) {
    throw AdminError("notice needs --server-data FILE, the file the server was started with");
  }
  const PublishedNotice notice = admin::PublishNotice(server_data, ReadNoticeFile(file));
  const std::string outcome =
      fmt::format("notice {} published for {}", notice.id, fmt::join(notice.languages, ", "));
  Record("notice.publish", std::to_string(notice.id), outcome + " from " + file.string());
  out_ << outcome << "\n";
}

void AdminCommands::WithdrawNotice(const std::filesystem::path& server_data, std::int64_t id) {
  if (server_data.empty()) {
    throw AdminError("notice needs --server-data FILE, the file the server was started with");
  }
  const std::vector<std::string> languages = admin::WithdrawNotice(server_data, id);
  const std::string outcome = languages.empty() ? fmt::format("no notice {}", id)
                                                : fmt::format("notice {} withdrawn from {}", id,
                                                              fmt::join(languages, ", "));
  Record("notice.withdraw", std::to_string(id), outcome);
  out_ << outcome << "\n";
  if (languages.empty()) {
    throw AdminError(outcome);
  }
}

void AdminCommands::SetBanned(const std::string& uid, bool banned) {
  RequireUser(uid);
  store_.SetBanned(uid, banned);
  const std::string outcome = fmt::format("{} {}", uid, banned ? "banned" : "unbanned");
  Record(banned ? "ban" : "unban", uid, outcome);
  out_ << outcome << "\n";
}

void AdminCommands::PrintLedger(const std::string& uid) {
  RequireUser(uid);
  const std::vector<LedgerEntry> entries = store_.Ledger(uid);
  for (const LedgerEntry& entry : entries) {
    out_ << fmt::format("{}\t{}\t{}\t{:+}\t{}\t{}\n", UtcTime(entry.at_ms), entry.reason,
                        entry.item_code, entry.qty, entry.qty_before, entry.qty_after);
  }
  Record("ledger", uid, fmt::format("{} rows read", entries.size()));
}

void AdminCommands::PrintAudit(std::size_t last) {
  for (const AuditEntry& entry : store_.Audit(last)) {
    out_ << fmt::format("{}\t{}\t{}\t{}\n", UtcTime(entry.at_ms), entry.action, entry.target,
                        entry.detail);
  }
}

}  // namespace server::admin
