#pragma once

// Mails the operator sends: checked, recorded in the store under a server-made id, and put in
// one player's mailbox or in every player's, one player at a time under the same row lock as
// the server's own updates.

#include "server/store/Store.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace server::admin {

inline constexpr std::size_t kLongestTitle = 200;
inline constexpr std::size_t kLongestBody = 4096;
inline constexpr std::size_t kMostRewards = 20;
inline constexpr int kLongestExpiryDays = 3650;

struct MailReward {
  std::int64_t item_code = 0;
  std::int64_t qty = 0;
};

struct MailOrder {
  std::string title;
  std::string body;
  std::vector<MailReward> rewards;
  int expire_days = 0;  // 0: the mail does not expire
};

// "CODE:QTY,CODE:QTY"; every code must be one of known_codes, every quantity 1...2^31-1.
std::vector<MailReward> ParseRewards(std::string_view text,
                                     const std::set<std::int64_t>& known_codes);

// The item codes of an ITEM table file (a JSON array of rows with "INDEX").
std::set<std::int64_t> ReadItemCodes(const std::string& path);

// Throws AdminError when a user id is not one the server could have made.
void CheckUid(std::string_view uid);

// Checks the order and builds the mail object as the game reads it, without its id.
boost::json::object BuildMail(const MailOrder& order, std::int64_t now_ms);

// Puts the mail in the user's mailbox (making the document when the player has none yet);
// false when the mailbox holds that id already. Throws StoreError when there is no such user,
// AdminError when the document's MAIL is not a mailbox.
bool DeliverMail(Store& store, const std::string& uid, const ServerMail& mail);

struct Delivery {
  std::size_t delivered = 0;
  std::size_t already_held = 0;
  std::size_t gone = 0;                 // deleted while the mail went out
  std::vector<std::string> unreadable;  // broken documents, left as they are
};

// Every user, batch_size ids at a time; each mailbox is locked only while its own mail goes in.
// progress is called after each batch. A database failure stops the run (throws StoreError).
Delivery DeliverToEveryone(Store& store, const ServerMail& mail, std::size_t batch_size,
                           const std::function<void(const Delivery&)>& progress = {});

}  // namespace server::admin
