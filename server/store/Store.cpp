#include "server/store/Store.h"

#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

#include <fmt/format.h>

namespace server {

void Store::EditUserThen(const std::string& uid, std::optional<std::int64_t> generation,
                         UserEdit edit, EditDone done) {
  std::exception_ptr failure;
  try {
    EditUser(uid, generation, edit);
  } catch (...) {
    failure = std::current_exception();
  }
  done(failure);
}

std::optional<std::string> Store::WriteTrouble() const {
  std::lock_guard lock(trouble_mutex_);
  return write_trouble_;
}

void Store::SetWriteTrouble(std::optional<std::string> trouble) {
  std::lock_guard lock(trouble_mutex_);
  write_trouble_ = std::move(trouble);
}

std::unique_ptr<Store> OpenStore(const std::string& address, std::size_t connections) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (address.rfind(kSqlite, 0) == 0) {
    std::string path = address.substr(kSqlite.size());
    std::string synchronous = "FULL";
    const std::size_t query = path.find('?');
    if (query != std::string::npos) {
      constexpr std::string_view kSynchronous = "synchronous=";
      const std::string option = path.substr(query + 1);
      if (option.rfind(kSynchronous, 0) != 0) {
        throw StoreError(
            fmt::format("--db {}: the only option is synchronous=FULL|NORMAL|OFF", address));
      }
      synchronous = option.substr(kSynchronous.size());
      path.resize(query);
    }
    if (path.empty()) {
      throw StoreError("--db sqlite: needs a file path");
    }
    return std::make_unique<SqliteStore>(path, synchronous);
  }
  if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0) {
    return std::make_unique<PostgresStore>(address, connections);
  }
  throw StoreError(fmt::format("--db {}: not sqlite:PATH or postgresql://...", address));
}

}  // namespace server
