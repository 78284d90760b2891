#pragma once
// What the mail box decides without a screen: how a mail's received line looks, which mails
// "take all" and "delete all" act on, the rewards of several mails added up by item code, and
// the expiry line's date parts.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/UserData.h"

namespace mail {

using ItemChanges = std::vector<std::pair<int, int>>;  // item code, quantity; in order

// Under this many seconds left a mail's received line turns red.
inline constexpr double kWARNING_TIME = 43200;

struct ReceivedLook {
  bool shown = false;  // mails without expiry have no received line
  bool warning = false;
  std::string date;  // "yy/MM/dd", the local date of STDT
};
ReceivedLook ReceivedLookFor(const MailData& mail, double remainSeconds);

// The mails "take all" hands out: those with rewards not taken yet.
std::vector<MailData> TakeAllMails(const std::vector<MailData>& mails);
// The mails "delete all" removes: those whose rewards were taken.
std::vector<MailData> DeletableMails(const std::vector<MailData>& mails);

// The rewards of every mail added up by item code, in mail order, then reward order.
ItemChanges SumRewards(const std::vector<MailData>& mails);
// One box of quantity 1 per unit of every choice-box entry.
std::vector<ItemData> ChoiceBoxes(const ItemChanges& rewards, const std::function<int(int)>& itemType);
// Drops the boxes that were opened and adds what was chosen in them.
void SaveSelectItem(ItemChanges& rewards, const std::vector<ItemData>& deleteItem, const std::vector<ItemData>& selectItem);
// Adds `qty` of `code`, after the others when it is new.
void Add(ItemChanges& rewards, int code, int qty);

// Year, month, day, hour, minute and second of EDDT in GMT; the last three two-digit.
std::array<std::string, 6> ExpiryParts(std::int64_t eddtMs);

// The text with "{0}", "{1}", ... replaced by the values in order.
std::string FillPlaces(std::string text, const std::vector<std::string>& values);

}  // namespace mail
