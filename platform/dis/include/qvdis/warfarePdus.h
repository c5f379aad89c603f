// The DIS warfare PDUs: Fire (kind 2) and Detonation (kind 3), IEEE 1278.1
// versions 6 and 7. Both are interactions: applications register callbacks
// for them on a connection.
#pragma once
#include <qv/entityType.h>
#include <qvdis/eventId.h>
#include <qvdis/interaction.h>
#include <qvdis/variableParameter.h>
#include <vector>

class DtExerciseConn;
class DtFirePdu;
class DtDetonationPdu;

typedef void (*DtFirePduCallback)(DtFirePdu* pdu, void* usr);
typedef void (*DtDetonationPduCallback)(DtDetonationPdu* pdu, void* usr);

// Munition type, warhead, fuse, quantity and rate.
class DtBurstDescriptor {
public:
  // A descriptor is a separate copy of the values: changing one got from a PDU leaves the PDU as
  // it was until it is passed to setBurstDescriptor().
  DtEntityType munitionType;
  int warhead = 0;
  int fuse = 0;
  int quantity = 0;
  int rate = 0;
};

// Fields Fire and Detonation share, at the same offsets.
class DtWarfarePdu : public DtInteraction {
public:
  // Entity that fired.
  DtEntityIdentifier attackerId() const { return DtEntityIdentifier(netField<DtNetEntityIdentifier>(12)); }
  // The three identifiers take 6 bytes each and lie back to back after the 12-byte header:
  // attacker at 12 to 17, target at 18 to 23, munition at 24 to 29.
  void setAttackerId(const DtEntityIdentifier& v) { setNetField<DtNetEntityIdentifier>(12, v); }
  DtEntityIdentifier targetId() const { return DtEntityIdentifier(netField<DtNetEntityIdentifier>(18)); }
  void setTargetId(const DtEntityIdentifier& v) { setNetField<DtNetEntityIdentifier>(18, v); }
  // The munition as an entity of its own, or the null id.
  DtEntityIdentifier munitionId() const { return DtEntityIdentifier(netField<DtNetEntityIdentifier>(24)); }
  void setMunitionId(const DtEntityIdentifier& v) { setNetField<DtNetEntityIdentifier>(24, v); }
  DtEventId eventId() const;
  void setEventId(const DtEventId& v);

protected:
  // The descriptor has the same inner layout in both PDUs but starts at 64 in Fire and at 72 in
  // Detonation, hence the offset argument. The type takes 8 bytes, then warhead, fuse, quantity
  // and rate take 2 each at +8, +10, +12 and +14: 16 bytes in total.
  DtBurstDescriptor burstAt(long offset) const;
  void setBurstAt(long offset, const DtBurstDescriptor& b);
  void dumpCommon() const;
  void dumpBurst(long offset) const;
};

class DtFirePdu : public DtWarfarePdu {
public:
  static const int pduKind = 2;
  // The last field, the range at 92, takes 4 bytes: 92 + 4 = 96.
  static const int fixedLength = 96;

  explicit DtFirePdu(DtBufferPlaceHolder* holder = nullptr);
  DtFirePdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory = nullptr);
  static DtPdu* create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory);

  int internalGetPduKind() const override { return pduKind; }
  void printData() const override;

  // Fire has this index at 36, where Detonation has its velocity, so neither field can move into
  // the shared base class.
  unsigned int fireMissionIndex() const { return netField<DtNetU32>(36); }
  void setFireMissionIndex(unsigned int v) { setNetField<DtNetU32>(36, v); }
  // Geocentric location of the fire.
  DtVector64 location() const { return netField<DtNetVector64>(40); }
  void setLocation(const DtVector64& v) { setNetField<DtNetVector64>(40, v); }
  DtBurstDescriptor burstDescriptor() const { return burstAt(64); }
  void setBurstDescriptor(const DtBurstDescriptor& b) { setBurstAt(64, b); }
  DtEntityType munitionType() const { return netField<DtNetEntityType>(64); }
  // This setter and those for warhead, fuse, quantity and rate write into the bytes of the burst
  // descriptor (64 to 79). A later setBurstDescriptor() replaces what they set; called after it,
  // they each alter one field of it.
  void setMunitionType(const DtEntityType& v) { setNetField<DtNetEntityType>(64, v); }
  int warheadType() const { return netField<DtNetU16>(72); }
  // The cast keeps the low 16 bits: 65537 is stored as 1, and -1 reads back as 65535. The same
  // goes for fuse, quantity and rate.
  void setWarheadType(int v) { setNetField<DtNetU16>(72, static_cast<unsigned short>(v)); }
  int fuseType() const { return netField<DtNetU16>(74); }
  void setFuseType(int v) { setNetField<DtNetU16>(74, static_cast<unsigned short>(v)); }
  int quantity() const { return netField<DtNetU16>(76); }
  void setQuantity(int v) { setNetField<DtNetU16>(76, static_cast<unsigned short>(v)); }
  int rate() const { return netField<DtNetU16>(78); }
  void setRate(int v) { setNetField<DtNetU16>(78, static_cast<unsigned short>(v)); }
  DtVector32 velocity() const { return netField<DtNetVector32>(80); }
  void setVelocity(const DtVector32& v) { setNetField<DtNetVector32>(80, v); }
  // Metres.
  float range() const { return netField<DtNetFloat32>(92); }
  void setRange(float v) { setNetField<DtNetFloat32>(92, v); }

  // cb(pdu, usr) for every Fire PDU the connection receives.
  static void addCallback(DtExerciseConn* conn, DtFirePduCallback cb, void* usr);
  static void removeCallback(DtExerciseConn* conn, DtFirePduCallback cb, void* usr);
};

// Detonation results (DIS): 1 entity impact, 2 entity proximate detonation,
// 3 ground impact, 4 ground proximate detonation, 5 detonation, 6 none.
class DtDetonationPdu : public DtWarfarePdu {
public:
  static const int pduKind = 3;
  // The result at 100 and the record count at 101 take one byte each, and two more bytes complete
  // the fixed part. Variable parameter records of 16 bytes follow, so a PDU with two of them takes
  // 104 + 2 * 16 = 136 bytes.
  static const int fixedLength = 104;

  explicit DtDetonationPdu(DtBufferPlaceHolder* holder = nullptr);
  // The detonation of a fire: attacker, target, munition, event, location,
  // velocity and burst descriptor taken from it.
  explicit DtDetonationPdu(const DtFirePdu& fire, DtBufferPlaceHolder* holder = nullptr);
  DtDetonationPdu(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory = nullptr);
  static DtPdu* create(const DtNetPduHeader* header, DtBufferPlaceHolder* holder, DtPduFactory* factory);

  int internalGetPduKind() const override { return pduKind; }
  void printData() const override;

  DtVector32 velocity() const { return netField<DtNetVector32>(36); }
  void setVelocity(const DtVector32& v) { setNetField<DtNetVector32>(36, v); }
  // Geocentric location of the detonation.
  DtVector64 worldLocation() const { return netField<DtNetVector64>(48); }
  void setWorldLocation(const DtVector64& v) { setNetField<DtNetVector64>(48, v); }
  DtBurstDescriptor burstDescriptor() const { return burstAt(72); }
  // The descriptor lies 8 bytes further on than in Fire, at 72 to 87, and the single-field setters
  // below write into those same bytes.
  void setBurstDescriptor(const DtBurstDescriptor& b) { setBurstAt(72, b); }
  DtEntityType munitionType() const { return netField<DtNetEntityType>(72); }
  void setMunitionType(const DtEntityType& v) { setNetField<DtNetEntityType>(72, v); }
  int warheadType() const { return netField<DtNetU16>(80); }
  void setWarheadType(int v) { setNetField<DtNetU16>(80, static_cast<unsigned short>(v)); }
  int fuseType() const { return netField<DtNetU16>(82); }
  void setFuseType(int v) { setNetField<DtNetU16>(82, static_cast<unsigned short>(v)); }
  int quantity() const { return netField<DtNetU16>(84); }
  void setQuantity(int v) { setNetField<DtNetU16>(84, static_cast<unsigned short>(v)); }
  int rate() const { return netField<DtNetU16>(86); }
  void setRate(int v) { setNetField<DtNetU16>(86, static_cast<unsigned short>(v)); }
  // Location relative to the target, in its body axes.
  DtVector32 entityLocation() const { return netField<DtNetVector32>(88); }
  // Independent of the world location at 48: setting one does not derive the other, so a sender
  // that wants both has to set both.
  void setEntityLocation(const DtVector32& v) { setNetField<DtNetVector32>(88, v); }
  int result() const { return byteAt(100); }
  // One byte on the wire: the cast keeps the low 8 bits, so 256 would be stored as 0.
  void setResult(int v) { setByteAt(100, static_cast<unsigned char>(v)); }

  // The count byte as the PDU states it, not compared here with the bytes that arrived. Being one
  // byte, it is at most 255.
  int claimedVariableParameters() const { return byteAt(101); }
  int numVariableParameters() const;
  std::vector<DtVariableParameter> variableParameters() const;
  void setVariableParameters(const std::vector<DtVariableParameter>& records);

  static void addCallback(DtExerciseConn* conn, DtDetonationPduCallback cb, void* usr);
  static void removeCallback(DtExerciseConn* conn, DtDetonationPduCallback cb, void* usr);
};
