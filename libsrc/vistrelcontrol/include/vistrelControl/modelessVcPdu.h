// Modeless (command 10, 56 bytes + 6 per listed entity): sets the viewer's
// primary and secondary entity and edits its entity set.
#pragma once
#include <vistrelControl/groupVcPdu.h>
#include <vistrelControl/vcIgnoreMask.h>
#include <vistrelControl/vistrelControlPdu.h>

class DtModelessVCPdu : public DtVistrelControlPdu {
public:
  explicit DtModelessVCPdu(DtBufferPlaceHolder* holder = nullptr);
  DtModelessVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory);
  ~DtModelessVCPdu() override;

  // Keeps the base's text forms: an empty text, and reading does nothing.
  void printData() const override;

  // Entities at 36 and 42.
  const DtEntityIdentifier& primary() const;
  void setPrimary(const DtEntityIdentifier& id);
  const DtEntityIdentifier& secondary() const;
  void setSecondary(const DtEntityIdentifier& id);

  // At 48 and 52, as in the group PDU.
  int numEntitiesToRemove() const;
  void setNumEntitiesToRemove(int n);
  int numEntitiesToAdd() const;
  void setNumEntitiesToAdd(int n);

  // The lists from byte 56: removals, then adds.
  const DtEntityIdentifier& entityToRemove(int i) const;
  const DtEntityIdentifier& entityToAdd(int i) const;
  void setEntityToRemove(int i, const DtEntityIdentifier& id);
  void setEntityToAdd(int i, const DtEntityIdentifier& id);

private:
  mutable DtEntityIdentifier entity_;
};
