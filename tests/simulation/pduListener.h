// A test's own DIS connection on a program's port: keeps a copy of every
// Entity State, Fire and Detonation PDU it receives, in order of arrival.
#pragma once
#include <childProcess.h>
#include <chrono>
#include <functional>
#include <memory>
#include <qvdis/entityStatePdu.h>
#include <qvdis/exerciseConn.h>
#include <qvdis/warfarePdus.h>
#include <thread>
#include <vector>

class PduListener {
public:
  typedef std::vector<unsigned char> Bytes;

  // The application number keeps the test's own entities apart.
  explicit PduListener(int port, int applicationNumber = 60001) : conn_(port, 1, 1, applicationNumber) {
    for (int kind : {DtEntityStatePdu::pduKind, DtFirePdu::pduKind, DtDetonationPdu::pduKind})
      conn_.addPduCallback(kind, &PduListener::keep, this);
  }

  DtExerciseConn& conn() { return conn_; }
  void drain() { conn_.drainInput(-1.0, 0.0); }

  const std::vector<Bytes>& datagrams() const { return datagrams_; }
  std::vector<DtEntityStatePdu> entityStates() const { return decoded<DtEntityStatePdu>(); }
  std::vector<DtFirePdu> fires() const { return decoded<DtFirePdu>(); }

  // Drains, and reads the programs' output, until done() holds or the time
  // runs out; true when it held.
  bool until(const std::function<bool()>& done, std::vector<ChildProcess*> programs = {},
             double seconds = ChildProcess::kTimeout) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
      drain();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (programs.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      for (ChildProcess* p : programs) p->pump(0.01);
    }
  }

private:
  static void keep(DtPdu* pdu, void* usr) {
    static_cast<PduListener*>(usr)->datagrams_.emplace_back(pdu->packet(), pdu->packet() + pdu->length());
  }
  template <class P>
  std::vector<P> decoded() const {
    std::vector<P> out;
    for (const Bytes& b : datagrams_) {
      if (b.size() < 12 || b[2] != P::pduKind) continue;
      DtBufferPlaceHolder holder(b.data(), static_cast<int>(b.size()));
      out.push_back(P(reinterpret_cast<const DtNetPduHeader*>(b.data()), &holder));
    }
    return out;
  }

  DtExerciseConn conn_;
  std::vector<Bytes> datagrams_;
};
