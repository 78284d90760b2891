#include "server/admin/Mailing.h"

#include "server/admin/AdminError.h"
#include "server/functions/PlayerDocument.h"

#include <fmt/format.h>
#include <boost/json/parse.hpp>

#include <charconv>
#include <fstream>
#include <sstream>

namespace server::admin {
namespace {

namespace json = boost::json;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
constexpr std::int64_t kLargestQty = 2147483647;
constexpr std::size_t kLongestUid = 128;
constexpr int kMailInApp = 1;
constexpr int kMailExpire = 2;
// The mail's single text is shown to every language: the game falls back to the first entry.
constexpr const char* kMailLanguage = "English";

std::int64_t ParseNumber(std::string_view text, std::string_view what, std::string_view item) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw AdminError(fmt::format("--reward {:?}: the {} is not a whole number", item, what));
  }
  return value;
}

// Well-formed UTF-8 with no control characters but, where allowed, line breaks and tabs.
bool IsCleanText(std::string_view text, bool lines_allowed) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if ((lead < 0x20 && !(lines_allowed && (lead == '\n' || lead == '\t'))) || lead == 0x7f) {
        return false;
      }
      ++i;
      continue;
    }
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || lead > 0xf4 || i + length > text.size()) {
      return false;
    }
    char32_t code = lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3f);
    }
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
      return false;
    }
    i += length;
  }
  return true;
}

void CheckText(std::string_view text, std::string_view option, std::size_t longest, bool lines) {
  if (text.empty()) {
    throw AdminError(fmt::format("{} is empty", option));
  }
  if (text.size() > longest) {
    throw AdminError(fmt::format("{} is {} bytes long; at most {}", option, text.size(), longest));
  }
  if (!IsCleanText(text, lines)) {
    throw AdminError(fmt::format("{} is not UTF-8 text without control characters", option));
  }
}

}  // namespace

std::vector<MailReward> ParseRewards(std::string_view text,
                                     const std::set<std::int64_t>& known_codes) {
  std::vector<MailReward> rewards;
  if (text.empty()) {
    return rewards;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma - start);
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) {
      throw AdminError(fmt::format("--reward {:?}: expected CODE:QTY", item));
    }
    const MailReward reward{ParseNumber(item.substr(0, colon), "item code", item),
                            ParseNumber(item.substr(colon + 1), "quantity", item)};
    if (!known_codes.contains(reward.item_code)) {
      throw AdminError(fmt::format("--reward {:?}: {} is not an item code of the ITEM table", item,
                                   reward.item_code));
    }
    if (reward.qty < 1 || reward.qty > kLargestQty) {
      throw AdminError(
          fmt::format("--reward {:?}: the quantity must be 1...{}", item, kLargestQty));
    }
    for (const MailReward& earlier : rewards) {
      if (earlier.item_code == reward.item_code) {
        throw AdminError(fmt::format("--reward: item code {} is given twice", reward.item_code));
      }
    }
    rewards.push_back(reward);
    if (rewards.size() > kMostRewards) {
      throw AdminError(fmt::format("--reward: at most {} rewards", kMostRewards));
    }
    if (comma == std::string_view::npos) {
      return rewards;
    }
    start = comma + 1;
  }
}

std::set<std::int64_t> ReadItemCodes(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    throw AdminError(fmt::format("--items {}: cannot be read", path));
  }
  boost::system::error_code error;
  const json::value table = json::parse(text.str(), error);
  if (error || !table.is_array()) {
    throw AdminError(fmt::format("--items {}: not a JSON array of ITEM rows", path));
  }
  std::set<std::int64_t> codes;
  for (std::size_t row = 0; row < table.as_array().size(); ++row) {
    const json::value& entry = table.as_array()[row];
    const json::value* index = entry.is_object() ? entry.as_object().if_contains("INDEX") : nullptr;
    if (index == nullptr || !index->is_int64()) {
      throw AdminError(fmt::format("--items {}: row {} has no whole-number INDEX", path, row));
    }
    codes.insert(index->as_int64());
  }
  return codes;
}

void CheckUid(std::string_view uid) {
  const bool clean = !uid.empty() && uid.size() <= kLongestUid &&
                     uid.find_first_not_of(
                         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                         "0123456789_-") == std::string_view::npos;
  if (!clean) {
    throw AdminError(
        fmt::format("{:?} is not a user id (1 to {} of A-Z a-z 0-9 _ -)", uid, kLongestUid));
  }
}

json::object BuildMail(const MailOrder& order, std::int64_t now_ms) {
  CheckText(order.title, "--title", kLongestTitle, false);
  CheckText(order.body, "--body", kLongestBody, true);
  if (order.expire_days < 0 || order.expire_days > kLongestExpiryDays) {
    throw AdminError(fmt::format("--expire-days must be 0...{}", kLongestExpiryDays));
  }
  json::array reward;
  for (const MailReward& item : order.rewards) {
    reward.push_back(json::object{{"ITEM_CODE", item.item_code}, {"QTY", item.qty}});
  }
  const bool expires = order.expire_days > 0;
  return json::object{{"TYPE", expires ? kMailExpire : kMailInApp},
                      {"STDT", now_ms},
                      {"EDDT", expires ? now_ms + order.expire_days * kDayMs : 0},
                      {"OPEN_DT", 0},
                      {"OBTAIN_DT", 0},
                      {"REWARD", std::move(reward)},
                      {"PLATFORM", ""},
                      {"TRANSACTION_ID", ""},
                      {"LOCALIZATION", json::object{{"0", json::object{{"LANGUAGE", kMailLanguage},
                                                                       {"TITLE", order.title},
                                                                       {"MESSAGE", order.body},
                                                                       {"OPEN_URL", ""}}}}}};
}

bool DeliverMail(Store& store, const std::string& uid, const ServerMail& mail) {
  const std::string key = std::to_string(mail.mail_id);
  bool delivered = false;
  store.EditUser(uid, [&](UserRecord& record) {
    delivered = false;
    if (!record.document) {
      record.document = NewPlayerDocument();
    }
    if (!UpgradeDocument(*record.document)) {
      throw AdminError(
          fmt::format("{}: the document is of a newer format than this program reads", uid));
    }
    json::value& box = (*record.document)["MAIL"];
    if (box.is_null()) {
      box = json::object();
    }
    if (!box.is_object()) {
      throw AdminError(fmt::format("{}: the document's MAIL is not an object", uid));
    }
    if (box.as_object().contains(key)) {
      return UserChange{};
    }
    json::object entry = mail.mail;
    entry["MAIL_ID"] = mail.mail_id;
    box.as_object()[key] = std::move(entry);
    delivered = true;
    return UserChange{true, {}};
  });
  return delivered;
}

Delivery DeliverToEveryone(Store& store, const ServerMail& mail, std::size_t batch_size,
                           const std::function<void(const Delivery&)>& progress) {
  Delivery delivery;
  std::string after;
  for (;;) {
    const std::vector<std::string> batch = store.UsersAfter(after, batch_size);
    if (batch.empty()) {
      return delivery;
    }
    for (const std::string& uid : batch) {
      try {
        (DeliverMail(store, uid, mail) ? delivery.delivered : delivery.already_held)++;
      } catch (const StoreError&) {
        if (store.Account(uid)) {
          throw;
        }
        delivery.gone++;
      } catch (const std::exception&) {
        // One broken document must not keep the mail from everyone else.
        delivery.unreadable.push_back(uid);
      }
    }
    after = batch.back();
    if (progress) {
      progress(delivery);
    }
  }
}

}  // namespace server::admin
