// Callbacks taking a derived type, registered where the toolkit expects one
// taking the base type. Calling a function through a pointer of another
// function type is undefined, so the toolkit calls a trampoline of the base
// type, which casts the object and calls the function through its own type.
#pragma once

#include <list>
#include <mutex>

template <class Derived, class Base>
class DtTypedCallbacks {
public:
  typedef void (*Fn)(Derived* obj, void* usr);

  // Register trampoline with the user data entry(fn, usr) gives; one pair
  // always gives the same pointer, so removal finds what was added.
  static void trampoline(Base* obj, void* entry) {
    const Entry* e = static_cast<const Entry*>(entry);
    e->fn(static_cast<Derived*>(obj), e->usr);
  }
  static void* entry(Fn fn, void* usr) {
    std::lock_guard<std::mutex> lock(mutex());
    for (Entry& e : entries())
      if (e.fn == fn && e.usr == usr) return &e;
    entries().push_back(Entry{fn, usr});
    return &entries().back();
  }

private:
  struct Entry {
    Fn fn;
    void* usr;
  };
  static std::list<Entry>& entries() {
    static std::list<Entry> list;
    return list;
  }
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
};
