/*
 * Translates between emitter system repositories and the emission PDU, a fixed part followed by
 * systems that hold beams, which in turn hold targets. Reading starts in systems(), which walks
 * the variable part and returns offsets and counts clipped to the bytes present; getSystem() and
 * readBeam() then fetch fields at those offsets. Writing runs the other way: setState() first
 * decides which beams and targets fit, then sizes the packet, then fills in one system. System and
 * beam lengths are stored as 32-bit words in one byte, so both directions convert by a factor of
 * four.
 */
#include <algorithm>
#include <cstdio>
#include <qv/dump.h>
#include <qvdis/emissionPdu.h>

DtStateRepository* DtEmitterSystemRepository::clone(bool copyState) const {
  // Without copyState the clone shares only the type and starts from the default state. Either way
  // it comes from new, so the caller has to delete it.
  return copyState ? new DtEmitterSystemRepository(*this) : new DtEmitterSystemRepository();
}

void DtEmitterSystemRepository::printData() const {
  DtBaseEmitterSystemRepository::printData();
  std::string ev = std::to_string(event_.site()) + ":" + std::to_string(event_.application()) + ":" +
                   std::to_string(event_.eventNum());
  DtDumpString("Event ID", ev.c_str());
}

DtElectromagneticEmissionPdu::DtElectromagneticEmissionPdu(DtBufferPlaceHolder* holder) {
  initPdu(fixedLength, holder);
}

DtElectromagneticEmissionPdu::DtElectromagneticEmissionPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder,
                                                           DtPduFactory* factory) {
  initPdu(header, holder, factory);
}

DtPdu* DtElectromagneticEmissionPdu::create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder,
                                            DtPduFactory* factory) {
  DtElectromagneticEmissionPdu* pdu = new DtElectromagneticEmissionPdu(header, holder, factory);
  // Tested after construction because length and kind are read through the PDU itself. A PDU of
  // another kind, or one too short for the fixed part, is deleted and the caller gets nullptr.
  if (pdu->length() < fixedLength || pdu->kind() != pduKind) {
    delete pdu;
    return nullptr;
  }
  return pdu;
}

DtEventId DtElectromagneticEmissionPdu::eventId() const {
  return DtEventId(netField<DtNetU16>(18), netField<DtNetU16>(20), netField<DtNetU16>(22));
}

void DtElectromagneticEmissionPdu::setEventId(const DtEventId& v) {
  // Each part is sent in 16 bits, so only the low half of a larger value survives: 65537 goes out
  // as 1.
  setNetField<DtNetU16>(18, static_cast<unsigned short>(v.site()));
  setNetField<DtNetU16>(20, static_cast<unsigned short>(v.application()));
  setNetField<DtNetU16>(22, static_cast<unsigned short>(v.eventNum()));
}

// Returns the systems really found, which can be fewer than the PDU claims. The start of a system
// is known only from the length of the one before, so the walk ends at the first length that
// cannot be right; what was found until then is kept.
std::vector<DtElectromagneticEmissionPdu::System> DtElectromagneticEmissionPdu::systems() const {
  std::vector<System> out;
  long off = fixedLength;
  for (int i = 0; i < claimedSystems(); ++i) {
    if (!holds(off, systemHeaderLength)) break;
    int len = byteAt(off) * 4;
    if (len < systemHeaderLength) break;  // a length that cannot hold the system itself
    // A system that claims more than is left is cut to the packet. A length byte of 30 means 120
    // bytes; with 80 left, len becomes 80, off then reaches the end of the packet and the next
    // holds() test stops the walk.
    len = std::min(len, bytesFrom(off));
    System s{off, len, {}};
    long b = off + systemHeaderLength;
    for (int k = 0; k < byteAt(off + 1); ++k) {
      // The limit is the end of this system, not of the packet, so a wrong beam count cannot take
      // bytes of the next system for beams. The system keeps the beams read so far.
      if (b + beamHeaderLength > off + len) break;
      int blen = byteAt(b) * 4;
      if (blen < beamHeaderLength) break;
      blen = std::min<long>(blen, off + len - b);
      // The claimed target count is believed only as far as the beam has room. With a 52-byte beam
      // header and 8-byte targets, a beam of 68 bytes yields (68 - 52) / 8 = 2 targets even if the
      // count byte says 10.
      int targets = std::min<int>(byteAt(b + 45), (blen - beamHeaderLength) / targetLength);
      s.beams.push_back(Beam{b, blen, targets});
      b += blen;
    }
    out.push_back(s);
    off += len;
  }
  return out;
}

// Expects a Beam made by systems(): the beam header and bm.targets records are known to lie within
// the packet, so nothing is tested again here.
void DtElectromagneticEmissionPdu::readBeam(const Beam& bm, DtEmitterBeam& out) const {
  long b = bm.offset;
  out.setBeamNumber(byteAt(b + 1));
  out.setParameterIndex(netField<DtNetU16>(b + 2));
  out.setFrequency(netField<DtNetFloat32>(b + 4));
  out.setFrequencyRange(netField<DtNetFloat32>(b + 8));
  out.setEffectiveRadiatedPower(netField<DtNetFloat32>(b + 12));
  out.setPulseRepetitionFrequency(netField<DtNetFloat32>(b + 16));
  out.setPulseWidth(netField<DtNetFloat32>(b + 20));
  out.setAzimuthCenter(netField<DtNetFloat32>(b + 24));
  out.setAzimuthSweep(netField<DtNetFloat32>(b + 28));
  out.setElevationCenter(netField<DtNetFloat32>(b + 32));
  out.setElevationSweep(netField<DtNetFloat32>(b + 36));
  out.setSweepSync(netField<DtNetFloat32>(b + 40));
  out.setBeamFunction(byteAt(b + 44));
  out.setHighDensityTrackJam(byteAt(b + 46));
  out.setBeamStatus(byteAt(b + 47));
  out.setJammingTechnique(netField<DtNetU32>(b + 48));
  // Emptied first so that a beam object used before ends up with this beam's targets only.
  out.targets().clear();
  for (int t = 0; t < bm.targets; ++t) {
    long o = b + beamHeaderLength + t * targetLength;
    DtEmitterTarget tg;
    tg.entityId = DtEntityIdentifier(netField<DtNetEntityIdentifier>(o));
    tg.emitterNumber = byteAt(o + 6);
    tg.beamNumber = byteAt(o + 7);
    out.targets().push_back(tg);
  }
}

// The index counts from zero over the systems found, not those claimed. Each call walks the
// variable part anew, and on false esr is left untouched. The event ID is not copied; it is read
// from the PDU with eventId().
bool DtElectromagneticEmissionPdu::getSystem(int index, DtBaseEmitterSystemRepository& esr) const {
  std::vector<System> all = systems();
  if (index < 0 || index >= static_cast<int>(all.size())) return false;
  const System& s = all[static_cast<size_t>(index)];
  esr.setEmittingEntityId(emittingEntityId());
  esr.setEmitterName(netField<DtNetU16>(s.offset + 4));
  esr.setEmitterFunction(byteAt(s.offset + 6));
  esr.setEmitterIdNumber(byteAt(s.offset + 7));
  esr.setLocation(netField<DtNetVector32>(s.offset + 8));
  esr.clearBeams();
  for (const Beam& b : s.beams) readBeam(b, *esr.addBeam(0, 0, 0));
  return true;
}

// Works in two passes, because the packet must have its final size before the beams are written:
// the first picks beams and target counts and adds up the length, the second writes exactly what
// was picked.
void DtElectromagneticEmissionPdu::setState(const DtEmitterSystemRepository& esr) {
  setEmittingEntityId(esr.emittingEntityId());
  setEventId(esr.eventId());
  // A system's length is counted in 32-bit words in one byte: beams and
  // targets that would overflow it are left out.
  const int maxLen = 255 * 4;
  int len = systemHeaderLength;
  // Holds pointers into esr, which must therefore stay unchanged until the second pass is done.
  std::vector<std::pair<const DtEmitterBeam*, int>> beams;
  for (int i = 0; i < esr.beamCount() && beams.size() < 255; ++i) {
    const DtEmitterBeam* b = esr.beam(i);
    if (len + beamHeaderLength > maxLen) break;
    // A beam with too many targets is kept with as many as fit. With headers of 20 and 52 bytes, a
    // first beam gets at most (1020 - 20 - 52) / 8 = 118 targets; that leaves 4 bytes, so the next
    // beam ends the loop.
    int targets = std::min<int>(static_cast<int>(b->targets().size()), (maxLen - len - beamHeaderLength) / targetLength);
    targets = std::min(targets, 255);
    beams.emplace_back(b, targets);
    len += beamHeaderLength + targets * targetLength;
  }
  changeSize(fixedLength + len);
  // The number of systems: this method writes one system per PDU, whatever the PDU held before.
  setByteAt(25, 1);
  long s = fixedLength;
  setByteAt(s, static_cast<unsigned char>(len / 4));
  setByteAt(s + 1, static_cast<unsigned char>(beams.size()));
  setNetField<DtNetU16>(s + 2, static_cast<unsigned short>(0));
  setNetField<DtNetU16>(s + 4, static_cast<unsigned short>(esr.emitterName()));
  setByteAt(s + 6, static_cast<unsigned char>(esr.emitterFunction()));
  setByteAt(s + 7, static_cast<unsigned char>(esr.emitterIdNumber()));
  setNetField<DtNetVector32>(s + 8, esr.location());
  long b = s + systemHeaderLength;
  for (const auto& bt : beams) {
    const DtEmitterBeam& bm = *bt.first;
    // Header and targets are multiples of four bytes, so the division below loses nothing: two
    // targets give 52 + 16 = 68 bytes, stored as 17.
    int blen = beamHeaderLength + bt.second * targetLength;
    setByteAt(b, static_cast<unsigned char>(blen / 4));
    setByteAt(b + 1, static_cast<unsigned char>(bm.beamNumber()));
    setNetField<DtNetU16>(b + 2, static_cast<unsigned short>(bm.parameterIndex()));
    setNetField<DtNetFloat32>(b + 4, bm.frequency());
    setNetField<DtNetFloat32>(b + 8, bm.frequencyRange());
    setNetField<DtNetFloat32>(b + 12, bm.effectiveRadiatedPower());
    setNetField<DtNetFloat32>(b + 16, bm.pulseRepetitionFrequency());
    setNetField<DtNetFloat32>(b + 20, bm.pulseWidth());
    setNetField<DtNetFloat32>(b + 24, bm.azimuthCenter());
    setNetField<DtNetFloat32>(b + 28, bm.azimuthSweep());
    setNetField<DtNetFloat32>(b + 32, bm.elevationCenter());
    setNetField<DtNetFloat32>(b + 36, bm.elevationSweep());
    setNetField<DtNetFloat32>(b + 40, bm.sweepSync());
    setByteAt(b + 44, static_cast<unsigned char>(bm.beamFunction()));
    // The count picked in the first pass, not the size of the beam's own list, so that it agrees
    // with the length byte and the targets written below.
    setByteAt(b + 45, static_cast<unsigned char>(bt.second));
    setByteAt(b + 46, static_cast<unsigned char>(bm.highDensityTrackJam()));
    setByteAt(b + 47, static_cast<unsigned char>(bm.beamStatus()));
    setNetField<DtNetU32>(b + 48, bm.jammingTechnique());
    for (int t = 0; t < bt.second; ++t) {
      const DtEmitterTarget& tg = bm.targets()[static_cast<size_t>(t)];
      long o = b + beamHeaderLength + t * targetLength;
      setNetField<DtNetEntityIdentifier>(o, tg.entityId);
      setByteAt(o + 6, static_cast<unsigned char>(tg.emitterNumber));
      setByteAt(o + 7, static_cast<unsigned char>(tg.beamNumber));
    }
    b += blen;
  }
}

void DtElectromagneticEmissionPdu::printData() const {
  DtDumpString("Emitting Entity", emittingEntityId().string());
  DtEventId e = eventId();
  std::string ev = std::to_string(e.site()) + ":" + std::to_string(e.application()) + ":" + std::to_string(e.eventNum());
  DtDumpString("Event ID", ev.c_str());
  DtDumpInteger("State Update", stateUpdateIndicator());
  // The claimed count; the loop below prints the systems found, so a cut-off PDU shows a higher
  // number here than systems listed.
  DtDumpInteger("Num Systems", claimedSystems());
  std::vector<System> all = systems();
  char label[48];
  for (size_t i = 0; i < all.size(); ++i) {
    DtBaseEmitterSystemRepository sys;
    getSystem(static_cast<int>(i), sys);
    std::snprintf(label, sizeof label, "System %zu Emitter", i + 1);
    char text[96];
    std::snprintf(text, sizeof text, "name %d function %d number %d", sys.emitterName(), sys.emitterFunction(),
                  sys.emitterIdNumber());
    DtDumpString(label, text);
    std::snprintf(label, sizeof label, "System %zu Location", i + 1);
    DtDumpString(label, DtVectorText(sys.location().x(), sys.location().y(), sys.location().z()));
    for (int k = 0; k < sys.beamCount(); ++k) {
      const DtEmitterBeam* b = sys.beam(k);
      std::snprintf(label, sizeof label, "System %zu Beam %d", i + 1, k + 1);
      char btext[256];
      std::snprintf(btext, sizeof btext,
                    "number %d index %d function %d frequency %g range %g erp %g prf %g width %g "
                    "azimuth %g/%g elevation %g/%g status %d targets %zu",
                    b->beamNumber(), b->parameterIndex(), b->beamFunction(), double(b->frequency()),
                    double(b->frequencyRange()), double(b->effectiveRadiatedPower()),
                    double(b->pulseRepetitionFrequency()), double(b->pulseWidth()), double(b->azimuthCenter()),
                    double(b->azimuthSweep()), double(b->elevationCenter()), double(b->elevationSweep()),
                    b->beamStatus(), b->targets().size());
      DtDumpString(label, btext);
    }
  }
}
