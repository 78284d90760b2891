#include "screens/mail/MailRules.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/Enumerations.h"
#include "framework/TimeExtension.h"

namespace mail {

namespace {
bool IsInApp(const MailData& mail) { return mail.TYPE == static_cast<int>(kMAIL_TYPE::InApp); }
}  // namespace

ReceivedLook ReceivedLookFor(const MailData& mail, double remainSeconds) {
  ReceivedLook look;
  look.shown = !IsInApp(mail);
  look.warning = IsInApp(mail) || remainSeconds < kWARNING_TIME;
  const Farlane::DateTime local = Farlane::TimeExtension::ParseToLocalTime(mail.STDT);
  look.date = fmt::format("{:02}/{:02}/{:02}", local.Year() % 100, local.Month(), local.Day());
  return look;
}

std::vector<MailData> TakeAllMails(const std::vector<MailData>& mails) {
  std::vector<MailData> taken;
  std::copy_if(mails.begin(), mails.end(), std::back_inserter(taken),
               [](const MailData& m) { return !m.REWARD.empty() && m.OBTAIN_DT == 0; });
  return taken;
}

std::vector<MailData> DeletableMails(const std::vector<MailData>& mails) {
  std::vector<MailData> deletable;
  std::copy_if(mails.begin(), mails.end(), std::back_inserter(deletable), [](const MailData& m) { return m.OBTAIN_DT != 0; });
  return deletable;
}

void Add(ItemChanges& rewards, int code, int qty) {
  const auto entry = std::find_if(rewards.begin(), rewards.end(), [code](const auto& r) { return r.first == code; });
  if (entry == rewards.end())
    rewards.emplace_back(code, qty);
  else
    entry->second += qty;
}

ItemChanges SumRewards(const std::vector<MailData>& mails) {
  ItemChanges sum;
  for (const MailData& m : mails)
    for (const ItemData& reward : m.REWARD) Add(sum, reward.ITEM_CODE, reward.QTY);
  return sum;
}

std::vector<ItemData> ChoiceBoxes(const ItemChanges& rewards, const std::function<int(int)>& itemType) {
  std::vector<ItemData> boxes;
  for (const auto& [code, qty] : rewards) {
    if (itemType(code) != static_cast<int>(kITEM_TYPE::SelectItem)) continue;
    for (int unit = 0; unit < qty; ++unit) boxes.push_back(ItemData{code, 1});
  }
  return boxes;
}

void SaveSelectItem(ItemChanges& rewards, const std::vector<ItemData>& deleteItem, const std::vector<ItemData>& selectItem) {
  for (const ItemData& box : deleteItem) std::erase_if(rewards, [&box](const auto& r) { return r.first == box.ITEM_CODE; });
  for (const ItemData& chosen : selectItem) Add(rewards, chosen.ITEM_CODE, chosen.QTY);
}

std::array<std::string, 6> ExpiryParts(std::int64_t eddtMs) {
  const Farlane::DateTime gmt = Farlane::TimeExtension::ParseToGMTTime(eddtMs);
  return {std::to_string(gmt.Year()),       std::to_string(gmt.Month()),        std::to_string(gmt.Day()),
          fmt::format("{:02}", gmt.Hour()), fmt::format("{:02}", gmt.Minute()), fmt::format("{:02}", gmt.Second())};
}

std::string FillPlaces(std::string text, const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string place = "{" + std::to_string(i) + "}";
    for (std::size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + values[i].size()))
      text.replace(at, place.size(), values[i]);
  }
  return text;
}

}  // namespace mail
