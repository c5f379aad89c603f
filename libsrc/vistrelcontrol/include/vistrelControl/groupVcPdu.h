// Group mode (command 9, 68 bytes + 6 per listed entity): the viewer frames a
// set of entities; the PDU edits that set with a removal and an add list.
#pragma once
#include <vistrelControl/vcIgnoreMask.h>
#include <vistrelControl/vistrelControlPdu.h>

// The most entities (removals plus adds) one group or modeless PDU lists:
// 68 + 6 x 10911 = 65534 bytes, the largest that fits the 16-bit PDU length.
const int DtVcMaxListedEntities = 10911;

class DtGroupVCPdu : public DtVistrelControlPdu {
public:
  explicit DtGroupVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtGroupVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtGroupVCPdu() override;

  void printData() const override;
  void setFromString(const char* text) override;
  const char* string() const override;

  // Floats at 36, 40, 44, 48, 52.
  float radialOffset() const;
  void setRadialOffset(float v);
  float heading() const;
  void setHeading(float v);
  float pitch() const;
  void setPitch(float v);
  float headingOffset() const;
  void setHeadingOffset(float v);
  float pitchOffset() const;
  void setPitchOffset(float v);
  // At 56: 0 group, 1 wide group.
  int groupCmd() const;
  void setGroupCmd(int cmd);

  // At 60; -1 means the add list replaces the whole set. Setting it inserts
  // or deletes removal slots in front of the add slots. Kept within -1 and
  // DtVcMaxListedEntities less the add count; other negatives count as 0.
  int numEntitiesToRemove() const;
  void setNumEntitiesToRemove(int n);
  // At 64; setting it resizes the PDU to hold exactly the two lists. Kept
  // within 0 and DtVcMaxListedEntities less the removal count.
  int numEntitiesToAdd() const;
  void setNumEntitiesToAdd(int n);

  // The lists from byte 68: removals, then adds. Out-of-range indexes read
  // the null id and are not written. The getters share one scratch id.
  const DtEntityIdentifier& entityToRemove(int i) const;
  const DtEntityIdentifier& entityToAdd(int i) const;
  void setEntityToRemove(int i, const DtEntityIdentifier& id);
  void setEntityToAdd(int i, const DtEntityIdentifier& id);

private:
  mutable DtEntityIdentifier entity_;
};
