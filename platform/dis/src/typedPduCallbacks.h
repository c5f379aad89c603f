// Callbacks that take a PDU class of their own, on top of the connection's
// callbacks by kind.
#pragma once
#include <algorithm>
#include <mutex>
#include <qvdis/exerciseConn.h>
#include <vector>

template <class P>
class DtTypedPduCallbacks {
public:
  typedef void (*Callback)(P* pdu, void* usr);

  static void add(DtExerciseConn* conn, Callback cb, void* usr) {
    if (!conn || !cb) return;
    Entry* e = new Entry{conn, cb, usr};
    {
      std::lock_guard<std::mutex> lock(mutex());
      entries().push_back(e);
    }
    conn->addPduCallback(P::pduKind, &dispatch, e);
  }

  // Removes every registration of cb with usr on the connection.
  static void remove(DtExerciseConn* conn, Callback cb, void* usr) {
    std::vector<Entry*> gone;
    {
      std::lock_guard<std::mutex> lock(mutex());
      auto& all = entries();
      for (auto it = all.begin(); it != all.end();) {
        if ((*it)->conn == conn && (*it)->cb == cb && (*it)->usr == usr) {
          gone.push_back(*it);
          it = all.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (Entry* e : gone) {
      // The connection never calls a removed callback again, even in the
      // middle of a dispatch, so the entry can go.
      conn->removePduCallback(P::pduKind, &dispatch, e);
      delete e;
    }
  }

private:
  struct Entry {
    DtExerciseConn* conn;
    Callback cb;
    void* usr;
  };
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<Entry*>& entries() {
    static std::vector<Entry*> v;
    return v;
  }
  static void dispatch(DtPdu* pdu, void* usr) {
    Entry* e = static_cast<Entry*>(usr);
    Callback cb = e->cb;
    void* user = e->usr;
    if (P* p = dynamic_cast<P*>(pdu)) {
      cb(p, user);
      return;
    }
    // A creator of another class made this PDU: read its bytes as P.
    DtBufferPlaceHolder holder(pdu->packet(), pdu->length());
    P copy(reinterpret_cast<const DtNetPduHeader*>(pdu->packet()), &holder, nullptr);
    cb(&copy, user);
  }
};
