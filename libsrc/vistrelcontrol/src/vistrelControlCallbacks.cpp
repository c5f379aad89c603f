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
  bool active;
};

// Registrations live until the process ends: a connection may still be
// walking its callback list when one is removed.
std::list<Registration>& registrations() {
  static std::list<Registration> all;
  return all;
}

void deliver(DtPdu* pdu, void* usr) {
  Registration* r = static_cast<Registration*>(usr);
  if (!r->active) return;
  if (DtVistrelControlPdu* control = dynamic_cast<DtVistrelControlPdu*>(pdu)) r->cb(control, r->userData);
}
}  // namespace

void DtVistrelControlPdu::addCallback(DtExerciseConn* conn, Callback cb, void* userData) {
  if (!conn || !cb) return;
  conn->pduFactory()->addCreator(DtVistrelControlPduKind, &DtVistrelControlPdu::create);
  registrations().push_back(Registration{conn, cb, userData, true});
  conn->addPduCallback(DtVistrelControlPduKind, &deliver, &registrations().back());
}

void DtVistrelControlPdu::removeCallback(DtExerciseConn* conn, Callback cb, void* userData) {
  for (Registration& r : registrations()) {
    if (r.active && r.conn == conn && r.cb == cb && r.userData == userData) {
      r.active = false;
      conn->removePduCallback(DtVistrelControlPduKind, &deliver, &r);
    }
  }
}
