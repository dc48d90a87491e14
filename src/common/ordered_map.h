// An insertion-ordered map: a vector of pairs with a hash index. Iteration follows insertion order,
// which the deal, the re-deck and the hint search depend on.
#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
  V& operator[](const K& k) {
    auto it = index_.find(k);
    if (it != index_.end()) return items_[it->second].second;
    index_.emplace(k, items_.size());
    items_.emplace_back(k, V{});
    return items_.back().second;
  }
  V* Find(const K& k) {
    auto it = index_.find(k);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  const V* Find(const K& k) const {
    auto it = index_.find(k);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  const V& at(const K& k) const { return items_.at(index_.at(k)).second; }
  V& at(const K& k) { return items_.at(index_.at(k)).second; }
  bool Contains(const K& k) const { return index_.count(k) != 0; }
  // The entry's place in the order; size() when absent.
  size_t IndexOf(const K& k) const {
    auto it = index_.find(k);
    return it == index_.end() ? items_.size() : it->second;
  }
  // Removes an entry, keeping the order of the others; false when absent.
  bool Erase(const K& k) {
    auto it = index_.find(k);
    if (it == index_.end()) return false;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(it->second));
    index_.clear();
    for (size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i].first, i);
    return true;
  }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() {
    items_.clear();
    index_.clear();
  }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const value_type& front() const { return items_.front(); }
  const value_type& back() const { return items_.back(); }
  const value_type& At(size_t i) const { return items_[i]; }
  V& ValueAt(size_t i) { return items_[i].second; }

 private:
  std::vector<value_type> items_;
  std::unordered_map<K, size_t> index_;
};
