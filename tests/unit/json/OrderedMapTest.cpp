/*
 * Tests a map that iterates in the order in which keys were first inserted. Both sides of it are
 * checked, the sequence of entries through KeysOf and the lookup by key, because an erase or a
 * copy has to keep the two in step.
 */
#include "host/json/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host::json {
namespace {

template <class K, class V>
std::vector<K> KeysOf(const OrderedMap<K, V>& map) {
  std::vector<K> keys;
  for (const auto& entry : map) {
    keys.push_back(entry.first);
  }
  return keys;
}

// Assigning to an existing key changes its value but not its place: "c" becomes 4 and stays first.
// try_emplace leaves an existing value alone.
TEST(OrderedMap, KeepsFirstInsertionOrder) {
  OrderedMap<std::string, int> map;
  EXPECT_TRUE(map.insert_or_assign("c", 1).second);
  EXPECT_TRUE(map.insert_or_assign("a", 2).second);
  EXPECT_TRUE(map.insert_or_assign("b", 3).second);
  EXPECT_FALSE(map.insert_or_assign("c", 4).second);
  EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(map.at("c"), 4);

  EXPECT_FALSE(map.try_emplace("a", 9).second);
  EXPECT_EQ(map.at("a"), 2);
  // The missing key is inserted with a value-initialized int, so 0 + 5 gives 5.
  map["d"] += 5;
  EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"c", "a", "b", "d"}));
  EXPECT_EQ(map.at("d"), 5);
}

TEST(OrderedMap, FindAtAndErase) {
  OrderedMap<int, std::string> map{{3, "three"}, {1, "one"}, {2, "two"}};
  EXPECT_EQ(map.find(1)->second, "one");
  EXPECT_EQ(map.find(7), map.end());
  EXPECT_THROW(static_cast<void>(map.at(7)), std::out_of_range);

  // Removes the middle entry of 3, 1, 2. The entry for 2 moves up a place, so a lookup for it
  // shows whether positions still agree with keys.
  EXPECT_EQ(map.erase(1), 1u);
  EXPECT_EQ(map.erase(1), 0u);
  EXPECT_FALSE(map.contains(1));
  EXPECT_EQ(map.find(2)->second, "two") << "erasing must not disturb the other entries";
  // Erasing by iterator gives the entry that follows, here 2.
  EXPECT_EQ(map.erase(map.find(3))->first, 2);
  EXPECT_EQ(KeysOf(map), std::vector<int>{2});

  map.insert_or_assign(1, "again");
  EXPECT_EQ(KeysOf(map), (std::vector<int>{2, 1})) << "an erased key comes back at the end";
}

// Lookups are repeated after each side changes, which would expose a copy that still refers to the
// other map's entries. After the move, just the new map is examined.
TEST(OrderedMap, CopiesAreIndependent) {
  OrderedMap<std::string, int> original{{"x", 1}, {"y", 2}};
  OrderedMap<std::string, int> copy = original;
  copy.at("x") = 10;
  copy.erase("y");
  EXPECT_EQ(original.at("x"), 1);
  EXPECT_EQ(original.find("y")->second, 2);

  original = copy;
  EXPECT_EQ(original, copy);
  original.at("x") = 11;
  EXPECT_EQ(copy.at("x"), 10);

  OrderedMap<std::string, int> moved = std::move(original);
  EXPECT_EQ(moved.find("x")->second, 11);
}

// The same pairs in another order are unequal, unlike in a std::map, where the insertion order
// leaves no trace.
TEST(OrderedMap, EqualityRespectsOrder) {
  const OrderedMap<int, int> ab{{1, 1}, {2, 2}};
  const OrderedMap<int, int> ba{{2, 2}, {1, 1}};
  EXPECT_NE(ab, ba);
  EXPECT_EQ(ab, (OrderedMap<int, int>{{1, 1}, {2, 2}}));
}

}  // namespace
}  // namespace host::json
