// Typed interaction callbacks reach the connection through one trampoline
// per interaction class; each registration is an entry the trampoline gets
// as its user data, so no callback is ever called through a cast pointer.
#pragma once
#include <list>
#include <memory>
#include <mutex>
#include <qvhla/exerciseConn.h>
#include <qvhla/regionSet.h>
#include <vector>

namespace DtTypedInteraction {

// One registration. Its address is the user data the trampoline receives, so the entry must stay
// in place for as long as the connection holds it.
template <class Inter>
struct Entry {
  DtExerciseConn* conn;
  void (*cb)(Inter*, void*);
  void* usr;
  // Holding a share keeps the region alive as long as the registration.
  std::shared_ptr<DtDDMRegion> region;
};

// Each interaction type has its own list. A std::list does not move its elements when others are
// added or erased, so the addresses given to the connection stay valid.
template <class Inter>
std::list<Entry<Inter>>& entries() {
  static std::list<Entry<Inter>> l;
  return l;
}

inline std::mutex& entriesMutex() {
  static std::mutex m;
  return m;
}

template <class Inter>
void trampoline(DtInteraction* inter, void* usr) {
  Entry<Inter>* e = static_cast<Entry<Inter>*>(usr);
  // An interaction of another type makes the cast null and is dropped without a call.
  if (Inter* typed = dynamic_cast<Inter*>(inter)) e->cb(typed, e->usr);
}

template <class Inter>
void addTyped(const char* cls, DtExerciseConn* conn, void (*cb)(Inter*, void*), void* usr,
              const std::shared_ptr<DtDDMRegion>& region) {
  if (!conn || !cb) return;
  Entry<Inter>* e;
  {
    std::lock_guard<std::mutex> lock(entriesMutex());
    entries<Inter>().push_back(Entry<Inter>{conn, cb, usr, region});
    e = &entries<Inter>().back();
  }
  conn->addInteractionCallback(DtString(cls), &trampoline<Inter>, e, region);
}

// Connection, callback, user data and region must all match the registration. Only the first match
// goes, so a callback added twice must be removed twice.
template <class Inter>
void removeTyped(const char* cls, DtExerciseConn* conn, void (*cb)(Inter*, void*), void* usr,
                 const std::shared_ptr<DtDDMRegion>& region) {
  if (!conn) return;
  std::lock_guard<std::mutex> lock(entriesMutex());
  auto& l = entries<Inter>();
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->conn == conn && it->cb == cb && it->usr == usr && it->region == region) {
      // Unregisters before erasing, since the connection identifies the callback by this address
      // and would otherwise be left with a dangling one.
      conn->removeInteractionCallback(DtString(cls), &trampoline<Inter>, &*it, region);
      l.erase(it);
      return;
    }
}

// With a region set: one registration per region (none: one without).
template <class Inter>
void addTyped(const char* cls, DtExerciseConn* conn, void (*cb)(Inter*, void*), void* usr,
              const DtRegionSet& regions) {
  if (regions.empty()) return addTyped<Inter>(cls, conn, cb, usr, std::shared_ptr<DtDDMRegion>());
  for (const auto& region : regions) addTyped<Inter>(cls, conn, cb, usr, region);
}

template <class Inter>
void removeTyped(const char* cls, DtExerciseConn* conn, void (*cb)(Inter*, void*), void* usr,
                 const DtRegionSet& regions) {
  if (regions.empty()) return removeTyped<Inter>(cls, conn, cb, usr, std::shared_ptr<DtDDMRegion>());
  for (const auto& region : regions) removeTyped<Inter>(cls, conn, cb, usr, region);
}

}  // namespace DtTypedInteraction
