#pragma once

// Where accounts, player documents and the item ledger live. One interface, two databases
// (SQLite and PostgreSQL). Every call is one transaction; EditUser holds the user's row locked
// while the edit runs, so one user's calls are applied one after the other.

#include <atomic>
#include <boost/json/object.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An edit made for a session that was signed out (its token generation moved on) meanwhile.
class SessionEnded : public StoreError {
 public:
  SessionEnded() : StoreError("the session has ended") {}
};

// An edit refused because the account is banned, as its row says under the row's lock.
class AccountBanned : public StoreError {
 public:
  AccountBanned() : StoreError("the account is banned") {}
};

// The user's row is gone (the account was deleted, perhaps by a call running at the same time).
class NoSuchUserError : public StoreError {
 public:
  NoSuchUserError() : StoreError("no such user") {}
};

struct LedgerEntry {
  std::int64_t at_ms = 0;
  std::string reason;
  std::int64_t item_code = 0;
  std::int64_t qty = 0;
  std::int64_t qty_before = 0;
  std::int64_t qty_after = 0;
};

// A user's row as an edit sees it. document is empty before the first sign-in data exists.
struct UserRecord {
  std::optional<boost::json::object> document;
  std::int64_t tz_offset_ms = 0;
  bool banned = false;
};

// What sign-in needs to know of an account on every call.
struct AccountState {
  std::int64_t generation = 0;
  bool banned = false;
};

// A mail the operator sent: to one user id, or to every user (kEveryone). mail is the mail
// object as it was put in the mailboxes; its "REWARD" is what taking it grants.
struct ServerMail {
  static constexpr const char* kEveryone = "*";
  std::int64_t mail_id = 0;
  std::string recipient;
  boost::json::object mail;
  std::int64_t created_at_ms = 0;

  bool AddressedTo(const std::string& uid) const {
    return recipient == kEveryone || recipient == uid;
  }
};

// One operator action: what was done, to whom, and its outcome.
struct AuditEntry {
  std::int64_t at_ms = 0;
  std::string action;
  std::string target;
  std::string detail;
};

// What an edit asks the store to do once it returns.
struct UserChange {
  bool store = false;
  std::vector<LedgerEntry> ledger;
};

// Runs inside the user's transaction; returning store=false leaves everything as it was.
using UserEdit = std::function<UserChange(UserRecord& record)>;
// Told once an edit is done: with nothing when its change is durable (or it stored nothing), else
// with why it failed.
using EditDone = std::function<void(std::exception_ptr failure)>;

class Store {
 public:
  virtual ~Store() = default;

  // Creates a user with no document; false when the id is taken.
  virtual bool CreateUser(const std::string& uid) = 0;
  // The user's token generation, or nothing when there is no such user.
  virtual std::optional<std::int64_t> TokenGeneration(const std::string& uid) = 0;
  // Ends every session: the generation moves on and the refresh tokens are dropped.
  virtual void RevokeSessions(const std::string& uid) = 0;
  virtual void SaveRefreshToken(const std::string& token_hash, const std::string& uid) = 0;
  virtual std::optional<std::string> RefreshTokenOwner(const std::string& token_hash) = 0;
  virtual std::optional<std::string> LinkedUser(const std::string& provider,
                                                const std::string& subject) = 0;
  // Links a provider account to uid; false when it is already linked to another user.
  virtual bool LinkProvider(const std::string& provider, const std::string& subject,
                            const std::string& uid) = 0;
  // Removes the user, its document, links, refresh tokens and ledger. A missing user is fine.
  virtual void DeleteUser(const std::string& uid) = 0;

  // Runs edit with the user's row locked; throws NoSuchUserError when there is no such user. The
  // edit may run more than once, first on a copy of the row that another call has changed
  // meanwhile: only its last run counts.
  // Returns only after a stored change is durable. With a token generation, the edit runs only
  // while the user exists with that generation, checked under the same lock (SessionEnded when
  // not): a call then costs the database no separate look-up of the token.
  virtual void EditUser(const std::string& uid, std::optional<std::int64_t> generation,
                        const UserEdit& edit) = 0;
  void EditUser(const std::string& uid, const UserEdit& edit) { EditUser(uid, std::nullopt, edit); }
  // EditUser without a thread waiting for the disk: done is told once the edit is done, on a
  // thread of the store's (or before this returns) and must not block. The edit may run again on
  // that thread. Stores whose calls wait for the database in any case run EditUser and then done.
  virtual void EditUserThen(const std::string& uid, std::optional<std::int64_t> generation,
                            UserEdit edit, EditDone done);
  // Whether EditUserThen hands the edit's write over instead of waiting for it, so that the caller
  // may call it from a thread that must not wait.
  virtual bool HandsOverEdits() const { return false; }
  virtual std::optional<boost::json::object> ReadDocument(const std::string& uid) = 0;
  virtual std::vector<LedgerEntry> Ledger(const std::string& uid) = 0;
  virtual void SetBanned(const std::string& uid, bool banned) = 0;

  // The user's token generation and ban, or nothing when there is no such user.
  virtual std::optional<AccountState> Account(const std::string& uid) = 0;
  // Up to limit user ids after after (all from the start when empty), in id order.
  virtual std::vector<std::string> UsersAfter(const std::string& after, std::size_t limit) = 0;
  // Records a mail before it is put in mailboxes and gives it its id: always above every id
  // given before, and small beside the creation times that mails made by the game use.
  virtual std::int64_t CreateServerMail(const std::string& recipient,
                                        const boost::json::object& mail) = 0;
  // How the server tells a mail the operator sent from one the game made: a mailbox entry
  // whose id this knows and which is AddressedTo the player. The record never changes.
  virtual std::optional<ServerMail> FindServerMail(std::int64_t mail_id) = 0;
  virtual void AppendAudit(const AuditEntry& entry) = 0;
  // The newest limit entries, oldest first.
  virtual std::vector<AuditEntry> Audit(std::size_t limit) = 0;

  // Database transactions committed since the store opened; with commits grouped, several
  // calls share one.
  std::uint64_t Commits() const { return commits_.load(); }

  // Why the store refuses writes just now (a full disk, a failing device), or nothing while it
  // writes.
  std::optional<std::string> WriteTrouble() const;

 protected:
  void CountCommit() { commits_++; }
  void SetWriteTrouble(std::optional<std::string> trouble);

 private:
  std::atomic<std::uint64_t> commits_{0};
  mutable std::mutex trouble_mutex_;
  std::optional<std::string> write_trouble_;
};

// "sqlite:PATH[?synchronous=OFF]" or "postgresql://...". Throws StoreError on a bad address or
// a database that cannot be opened. connections caps how many database connections the store
// opens at once (PostgreSQL; SQLite has one writer and opens readers as needed).
std::unique_ptr<Store> OpenStore(const std::string& address, std::size_t connections = 32);

}  // namespace server
