#pragma once

// Where accounts, player documents and the item ledger live. One interface, two databases
// (SQLite and PostgreSQL). Every call is one transaction; EditUser holds the user's row locked
// while the edit runs, so one user's calls are applied one after the other.

#include <atomic>
#include <boost/json/object.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <mutex>
#include <string>
#include <vector>

namespace server {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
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

// What an edit asks the store to do once it returns.
struct UserChange {
  bool store = false;
  std::vector<LedgerEntry> ledger;
};

// Runs inside the user's transaction; returning store=false leaves everything as it was.
using UserEdit = std::function<UserChange(UserRecord& record)>;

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

  // Runs edit with the user's row locked; throws NoSuchUserError when there is no such user.
  // Returns only after a stored change is durable.
  virtual void EditUser(const std::string& uid, const UserEdit& edit) = 0;
  virtual std::optional<boost::json::object> ReadDocument(const std::string& uid) = 0;
  virtual std::vector<LedgerEntry> Ledger(const std::string& uid) = 0;
  virtual void SetBanned(const std::string& uid, bool banned) = 0;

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
// a database that cannot be opened.
std::unique_ptr<Store> OpenStore(const std::string& address);

}  // namespace server
