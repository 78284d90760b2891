/*
 * Supplies the JSON tests with small data types and registers their members through
 * Boost.Describe, so that generic code can walk fields and enumerator names. The defaulted
 * comparisons let a test check a whole record at once. Several defaults are not zero, which tells
 * a field that was left alone from one that was read as 0.
 */
#pragma once

// Records and enumerations shaped like the game's tables, shared by the JSON tests.

#include "host/json/Json.h"

#include <boost/json/parse.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host::json::test {

enum class kITEM { NONE = 0, GOLD = 1, RUBY = 2 };
BOOST_DESCRIBE_ENUM(kITEM, NONE, GOLD, RUBY)

// The same names with other numbers, as two layers' own enumerations have.
enum class kREWARD_ITEM { RUBY = 10, GOLD = 20, TICKET = 30 };
BOOST_DESCRIBE_ENUM(kREWARD_ITEM, RUBY, GOLD, TICKET)

enum class kGRADE : std::uint8_t { LOW = 1, HIGH = 200 };
// HIGH needs the unsigned underlying type: 200 in a signed 8-bit number would be -56.
BOOST_DESCRIBE_ENUM(kGRADE, LOW, HIGH)

class Sender {
 public:
  enum class kMESSAGE { OPEN = 1, CLOSE = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kMESSAGE, OPEN, CLOSE)
};

struct ItemData {
  int ID = 0;
  kITEM TYPE = kITEM::NONE;
  int COUNT = 7;

  bool operator==(const ItemData&) const = default;
};
BOOST_DESCRIBE_STRUCT(ItemData, (), (ID, TYPE, COUNT))

struct RewardData {
  std::string NAME = "unnamed";
  std::vector<ItemData> ITEM_DATA;
  std::map<int, std::string> LABELS;
  std::map<std::string, std::vector<int>> GROUPS;
  // Starts with a value, so an emptied LIMIT survives a round trip only if the written null clears
  // the 5.
  std::optional<int> LIMIT = 5;
  std::optional<ItemData> BONUS;
  // Starts filled, so reading an empty array has to replace these elements, not append to them.
  std::vector<int> STEPS = {1, 2};

  bool operator==(const RewardData&) const = default;
};
BOOST_DESCRIBE_STRUCT(RewardData, (), (NAME, ITEM_DATA, LABELS, GROUPS, LIMIT, BONUS, STEPS))

struct TableRow {
  int INDEX = 0;

  bool operator==(const TableRow&) const = default;
};
BOOST_DESCRIBE_STRUCT(TableRow, (), (INDEX))

struct ScriptRow : TableRow {
  std::string SPEAKER;
  std::int64_t DT = 0;
  OrderedMap<std::string, std::string> SCRIPT;

  bool operator==(const ScriptRow&) const = default;
};
BOOST_DESCRIBE_STRUCT(ScriptRow, (TableRow), (SPEAKER, DT, SCRIPT))

class Account {
 public:
  std::string NICKNAME;
  std::uint64_t UID = 0;
  boost::json::value EXTRA;

  bool operator==(const Account&) const = default;

 private:
  // Described as private; the text written for an Account holds the three public fields without
  // it.
  int secret_ = 42;
  BOOST_DESCRIBE_CLASS(Account, (), (NICKNAME, UID, EXTRA), (), (secret_))
};

}  // namespace host::json::test
