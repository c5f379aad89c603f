/*
 * Handles a view-control packet with a primary and a secondary entity id, followed by variable
 * lists of ids to remove and to add. The two fixed ids are read and written at their offsets,
 * while the list calls go to vcEntityList with the layout kList. Set a list's count before filling
 * in its entries.
 */
#include <qv/dump.h>
#include <vistrelControl/modelessVcPdu.h>

#include "vcEntityList.h"
#include "vcFields.h"

namespace {
// Size of a new packet, before list entries make it longer. The fixed ids at 36 and 42 take six
// bytes each.
const int kLength = 56;
const vcEntityList::Layout& kList = vcEntityList::kModeless;
}  // namespace

DtModelessVCPdu::DtModelessVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(kLength, holder);
  setViewerCommand(DtViewerModeless);
}

DtModelessVCPdu::DtModelessVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder,
                                 DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtModelessVCPdu::~DtModelessVCPdu() {}

// All four id getters of this class decode into entity_, so the returned reference holds only
// until the next such call. To compare primary with secondary, copy one of them first.
const DtEntityIdentifier& DtModelessVCPdu::primary() const {
  entity_ = vcFields::entity(*this, 36);
  return entity_;
}

void DtModelessVCPdu::setPrimary(const DtEntityIdentifier& id) { vcFields::setEntity(*this, 36, id); }

const DtEntityIdentifier& DtModelessVCPdu::secondary() const {
  entity_ = vcFields::entity(*this, 42);
  return entity_;
}

void DtModelessVCPdu::setSecondary(const DtEntityIdentifier& id) { vcFields::setEntity(*this, 42, id); }

int DtModelessVCPdu::numEntitiesToRemove() const { return vcEntityList::removeCount(*this, kList); }
void DtModelessVCPdu::setNumEntitiesToRemove(int n) { vcEntityList::setRemoveCount(*this, kList, n); }
int DtModelessVCPdu::numEntitiesToAdd() const { return vcEntityList::addCount(*this, kList); }
void DtModelessVCPdu::setNumEntitiesToAdd(int n) { vcEntityList::setAddCount(*this, kList, n); }

const DtEntityIdentifier& DtModelessVCPdu::entityToRemove(int i) const {
  entity_ = vcEntityList::toRemove(*this, kList, i);
  return entity_;
}

const DtEntityIdentifier& DtModelessVCPdu::entityToAdd(int i) const {
  entity_ = vcEntityList::toAdd(*this, kList, i);
  return entity_;
}

void DtModelessVCPdu::setEntityToRemove(int i, const DtEntityIdentifier& id) {
  vcEntityList::setToRemove(*this, kList, i, id);
}

void DtModelessVCPdu::setEntityToAdd(int i, const DtEntityIdentifier& id) {
  vcEntityList::setToAdd(*this, kList, i, id);
}

void DtModelessVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  // Each id is turned into text and dumped before the next getter reuses entity_.
  DtDumpString("Primary:", primary().string());
  DtDumpString("Secondary:", secondary().string());
  vcEntityList::dump(*this, kList);
}
