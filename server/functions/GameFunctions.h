#pragma once

// The callable functions of the game: "onGetAll", "onGetServerData", "onUpdateUserData",
// "dropAccount" and "onUpdateActiveDT". Each takes its argument map and answers the JSON object
// the client reads; game-level failures are answers with a non-zero "ERROR".

#include "server/functions/EconomyGate.h"
#include "server/functions/ServerDataFile.h"
#include "server/http/Metrics.h"
#include "server/store/Store.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace server {

using Clock = std::function<std::int64_t()>;  // epoch milliseconds

class GameFunctions {
 public:
  // economy may be null: packets are then stored without judging them by the game's rules.
  GameFunctions(Store& store, ServerDataFile& server_data, Metrics& metrics, Clock now_ms,
                EconomyGate* economy = nullptr);

  static bool Exists(std::string_view name);
  static bool NeedsSignIn(std::string_view name);
  // A banned player may still fetch the document, whose BANNED the title shows, and delete
  // the account; everything else is refused.
  static bool OpenToBanned(std::string_view name);
  // Whether all the store work of a call is one edit of the caller's row (or none), so that
  // CallThen hands it to the store and no thread waits for the database.
  static bool EditsOneRow(std::string_view name);

  // uid is the caller of a signed token (empty only for functions that need no sign-in), and
  // generation the token's generation, checked where the call touches the user's row: a token
  // of an ended session throws SessionEnded, a banned caller of a function closed to banned
  // players AccountBanned.
  boost::json::object Call(std::string_view name, const std::string& uid, std::int64_t generation,
                           const boost::json::object& args);
  // Told a call's result once its edit is durable: calling result gives the answer, or throws
  // what Call would have thrown. It is told on a thread of the store's (or before CallThen
  // returns), so it should take result to where the answer is wanted before calling it.
  using CallDone = std::function<void(std::function<boost::json::object()> result)>;
  void CallThen(std::string_view name, const std::string& uid, std::int64_t generation,
                const boost::json::object& args, CallDone done);
  std::uint64_t DatabaseCommits() const { return store_.Commits(); }

 private:
  struct Function;
  struct Plan;
  // The function of that name, or null: an unknown name is refused, never run as another.
  static const Function* Find(std::string_view name);
  Plan Start(std::string_view name, const std::string& uid, std::int64_t generation,
             const boost::json::object& args);

  Plan GetAll(const std::string& uid, const boost::json::object& args);
  boost::json::object GetServerData();
  Plan UpdateUserData(const std::string& uid, const boost::json::object& args);
  boost::json::object DropAccount(const std::string& uid, std::int64_t generation);
  Plan UpdateActiveDT(const std::string& uid, const boost::json::object& args);

  Store& store_;
  ServerDataFile& server_data_;
  Metrics& metrics_;
  Clock now_ms_;
  EconomyGate* economy_;
};

}  // namespace server
