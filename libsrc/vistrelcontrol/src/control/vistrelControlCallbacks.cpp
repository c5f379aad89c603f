// Hands received control PDUs to application callbacks through the
// connection's PDU callbacks for kind 202.
#include <list>
#include <qvdis/exerciseConn.h>
#include <vistrelControl.h>

namespace {
struct Registration {
  DtExerciseConn* conn;
  DtVistrelControlPdu::Callback cb;
  void* userData;
};

// The connection never calls a callback again once it is removed, even in
// the middle of a drain, so a registration can go as soon as it is removed.
std::list<Registration>& registrations() {
  static std::list<Registration> all;
  return all;
}

void deliver(DtPdu* pdu, void* usr) {
  Registration* r = static_cast<Registration*>(usr);
  // Copied first: the callback may remove its own registration.
  DtVistrelControlPdu::Callback cb = r->cb;
  void* userData = r->userData;
  // While the library's creator is the connection's creator of kind 202,
  // the PDU is one of ours; otherwise the type is checked (a dynamic cast
  // costs about as much as the rest of the hand-over).
  DtPduCreator creator = r->conn->pduFactory()->creator(DtVistrelControlPduKind);
  DtVistrelControlPdu* control = (creator == &DtVistrelControlPdu::create || creator == &DtVistrelControlPdu::createFromNet)
                                     ? static_cast<DtVistrelControlPdu*>(pdu)
                                     : dynamic_cast<DtVistrelControlPdu*>(pdu);
  if (control) cb(control, userData);
}
}  // namespace

void DtVistrelControlPdu::addCallback(DtExerciseConn* conn, Callback cb, void* userData) {
  if (!conn || !cb) return;
  conn->pduFactory()->addCreator(DtVistrelControlPduKind, &DtVistrelControlPdu::create);
  registrations().push_back(Registration{conn, cb, userData});
  conn->addPduCallback(DtVistrelControlPduKind, &deliver, &registrations().back());
}

void DtVistrelControlPdu::removeCallback(DtExerciseConn* conn, Callback cb, void* userData) {
  std::list<Registration>& all = registrations();
  for (auto it = all.begin(); it != all.end();) {
    if (it->conn == conn && it->cb == cb && it->userData == userData) {
      conn->removePduCallback(DtVistrelControlPduKind, &deliver, &*it);
      it = all.erase(it);
    } else {
      ++it;
    }
  }
}
