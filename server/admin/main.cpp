// glimmerhaven-admin: the operator's commands, run beside the server on the same database.

#include "server/Clock.h"
#include "server/admin/AdminCommands.h"
#include "server/admin/AdminError.h"
#include "server/store/Store.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include <pwd.h>
#include <unistd.h>

namespace {

// Who ran the command, for the audit table.
std::string OperatorName() {
  if (const passwd* account = ::getpwuid(::getuid()); account != nullptr) {
    return account->pw_name;
  }
  return fmt::format("uid {}", ::getuid());
}

// The store would make a missing SQLite file; for the admin program that is a mistyped path.
void RequireExistingDatabase(const std::string& address) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (address.rfind(kSqlite, 0) != 0) {
    return;
  }
  const std::string path = address.substr(kSqlite.size(), address.find('?') - kSqlite.size());
  if (!std::filesystem::exists(path)) {
    throw server::admin::AdminError(
        fmt::format("--db {}: no database there (give the server's --db)", address));
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"glimmerhaven-admin: mail, notices, bans and item ledgers of Glimmerhaven players"};
  app.require_subcommand(1);
  std::string database;
  std::string server_data;
  app.add_option("--db", database, "sqlite:PATH or postgresql://..., as given to the server")
      ->required();
  app.add_option("--server-data", server_data,
                 "the server-data JSON file the server was started with (for notice)");

  std::string to;
  std::string rewards;
  std::string items;
  server::admin::MailOrder order;
  CLI::App* mail = app.add_subcommand("mail", "send a mail to one player or to all");
  mail->add_option("--to", to, "a user id, or all")->required();
  mail->add_option("--title", order.title, "the mail's title")->required();
  mail->add_option("--body", order.body, "the mail's text")->required();
  mail->add_option("--reward", rewards, "CODE:QTY,... (item codes of the ITEM table)");
  mail->add_option("--items", items,
                   "the ITEM table (Scripts/ITEM.json) the codes are checked against");
  mail->add_option("--expire-days", order.expire_days, "days until it expires (0: never)");

  CLI::App* notice = app.add_subcommand("notice", "publish or withdraw a notice");
  notice->require_subcommand(1);
  std::string notice_file;
  std::int64_t notice_id = 0;
  CLI::App* publish = notice->add_subcommand("publish", "add the notice of a JSON file");
  publish->add_option("FILE", notice_file, "the notice's fields as a JSON object")->required();
  CLI::App* withdraw = notice->add_subcommand("withdraw", "remove a published notice");
  withdraw->add_option("ID", notice_id, "the NOTICE_ID given when it was published")->required();

  std::string uid;
  CLI::App* ban = app.add_subcommand("ban", "bar a player from play");
  ban->add_option("UID", uid, "the user id")->required();
  CLI::App* unban = app.add_subcommand("unban", "lift a ban");
  unban->add_option("UID", uid, "the user id")->required();
  CLI::App* ledger = app.add_subcommand("ledger", "print a player's item ledger, one row a line");
  ledger->add_option("UID", uid, "the user id")->required();
  std::size_t last = 50;
  CLI::App* audit = app.add_subcommand("audit", "print the newest audit rows");
  audit->add_option("--last", last, "how many rows");
  CLI11_PARSE(app, argc, argv);

  spdlog::set_level(spdlog::level::warn);
  try {
    if (!rewards.empty()) {
      if (items.empty()) {
        throw server::admin::AdminError("--reward needs --items, the ITEM table to check codes by");
      }
      order.rewards = server::admin::ParseRewards(rewards, server::admin::ReadItemCodes(items));
    }
    RequireExistingDatabase(database);
    const std::unique_ptr<server::Store> store = server::OpenStore(database);
    server::admin::AdminCommands commands(*store, std::cout, OperatorName(), server::NowMs);
    if (mail->parsed()) {
      commands.Mail(to, order);
    } else if (publish->parsed()) {
      commands.PublishNotice(server_data, notice_file);
    } else if (withdraw->parsed()) {
      commands.WithdrawNotice(server_data, notice_id);
    } else if (ban->parsed() || unban->parsed()) {
      commands.SetBanned(uid, ban->parsed());
    } else if (ledger->parsed()) {
      commands.PrintLedger(uid);
    } else {
      commands.PrintAudit(last);
    }
  } catch (const std::exception& error) {
    std::cout.flush();
    fmt::print(stderr, "glimmerhaven-admin: {}\n", error.what());
    return 1;
  }
  return 0;
}
