// Callbacks with user data, shared by both bindings. Callbacks may add and
// remove callbacks while the list runs: one removed then is not called, one
// added then waits for the next run.
#pragma once
#include <utility>
#include <vector>

template <class Fn, class Arg>
class DtCallbackList {
public:
  void add(Fn fn, void* usr) {
    if (fn) list_.emplace_back(fn, usr);
  }
  void remove(Fn fn, void* usr) {
    for (auto it = list_.begin(); it != list_.end();)
      it = (it->first == fn && it->second == usr) ? list_.erase(it) : it + 1;
  }
  void invoke(Arg arg) const {
    std::vector<std::pair<Fn, void*>> now(list_);
    for (const auto& c : now)
      if (contains(c)) c.first(arg, c.second);
  }
  bool empty() const { return list_.empty(); }
  int count() const { return static_cast<int>(list_.size()); }
  void clear() { list_.clear(); }

private:
  bool contains(const std::pair<Fn, void*>& c) const {
    for (const auto& x : list_)
      if (x == c) return true;
    return false;
  }
  std::vector<std::pair<Fn, void*>> list_;
};

// The same for callbacks that take two arguments before the user data (an
// update message and the object it updates, for instance).
template <class Fn, class Arg1, class Arg2>
class DtCallbackList2 {
public:
  void add(Fn fn, void* usr) {
    if (fn) list_.emplace_back(fn, usr);
  }
  void remove(Fn fn, void* usr) {
    for (auto it = list_.begin(); it != list_.end();)
      it = (it->first == fn && it->second == usr) ? list_.erase(it) : it + 1;
  }
  void invoke(Arg1 a, Arg2 b) const {
    std::vector<std::pair<Fn, void*>> now(list_);
    for (const auto& c : now)
      if (contains(c)) c.first(a, b, c.second);
  }
  bool empty() const { return list_.empty(); }
  int count() const { return static_cast<int>(list_.size()); }
  void clear() { list_.clear(); }

private:
  bool contains(const std::pair<Fn, void*>& c) const {
    for (const auto& x : list_)
      if (x == c) return true;
    return false;
  }
  std::vector<std::pair<Fn, void*>> list_;
};
