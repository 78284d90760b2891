#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <list>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace host::json {

// A map that remembers the order its keys were first inserted in, for documents whose key
// order carries meaning. Iterators stay valid until their entry is erased; replacing a value
// keeps the key's place.
template <class K, class V>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<std::pair<K, V>> entries) {
    for (const auto& [key, value] : entries) {
      insert_or_assign(key, value);
    }
  }
  OrderedMap(const OrderedMap& other) : entries_(other.entries_) { Reindex(); }
  OrderedMap(OrderedMap&&) = default;
  // Keys are const, so entries cannot be assigned over: build a copy and take its nodes.
  OrderedMap& operator=(const OrderedMap& other) {
    if (this != &other) {
      *this = OrderedMap(other);
    }
    return *this;
  }
  OrderedMap& operator=(OrderedMap&&) = default;
  ~OrderedMap() = default;

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    index_.clear();
    entries_.clear();
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  iterator find(const K& key) {
    const auto found = index_.find(key);
    return found == index_.end() ? entries_.end() : found->second;
  }
  const_iterator find(const K& key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? entries_.cend() : const_iterator(found->second);
  }
  bool contains(const K& key) const { return index_.contains(key); }
  std::size_t count(const K& key) const { return index_.count(key); }

  V& at(const K& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) {
      throw std::out_of_range("OrderedMap::at: no such key");
    }
    return found->second->second;
  }
  const V& at(const K& key) const {
    const auto found = index_.find(key);
    if (found == index_.end()) {
      throw std::out_of_range("OrderedMap::at: no such key");
    }
    return found->second->second;
  }

  // Inserts a default value at the end when the key is new.
  V& operator[](const K& key) { return try_emplace(key).first->second; }

  // Inserts at the end, or replaces the value in place; second tells whether it was new.
  template <class M>
  std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
    auto [place, inserted] = try_emplace(key, std::forward<M>(value));
    if (!inserted) {
      place->second = std::forward<M>(value);
    }
    return {place, inserted};
  }

  // Inserts at the end when the key is new; an existing value is left alone.
  template <class... Args>
  std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
    if (const auto found = index_.find(key); found != index_.end()) {
      return {found->second, false};
    }
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    const iterator place = std::prev(entries_.end());
    index_.emplace(key, place);
    return {place, true};
  }

  std::size_t erase(const K& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) {
      return 0;
    }
    entries_.erase(found->second);
    index_.erase(found);
    return 1;
  }
  iterator erase(const_iterator place) {
    index_.erase(place->first);
    return entries_.erase(place);
  }

  // Equal when they hold the same entries in the same order.
  bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

 private:
  void Reindex() {
    index_.clear();
    for (auto place = entries_.begin(); place != entries_.end(); ++place) {
      index_.emplace(place->first, place);
    }
  }

  std::list<value_type> entries_;
  std::unordered_map<K, iterator> index_;
};

}  // namespace host::json
