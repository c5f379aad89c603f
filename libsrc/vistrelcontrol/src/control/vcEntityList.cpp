/*
 * Edits and reads two entity lists packed one behind the other at the end of a PDU, removals
 * first. Since adds start where removals stop, changing the removal count moves the add list,
 * while changing the add count only moves the end of the message. Counts are read from the message
 * on each call, and the Layout passed in says where they and the first slot lie. Set a count
 * before filling its slots, as the slot setters ignore an index outside the stored count.
 */
#include "vcEntityList.h"

#include <algorithm>
#include <qv/dump.h>
#include <vistrelControl/groupVcPdu.h>

namespace vcEntityList {

namespace {
const int kSlot = 6;

int clampCount(int n) { return std::min(std::max(n, 0), DtVcMaxListedEntities); }

long slotsHeld(const DtBaseMsg& m, const Layout& l) {
  // A partial slot at the end is not counted: a group PDU of 90 bytes has 22 after its base, which
  // gives 3 slots.
  long bytes = static_cast<long>(m.length()) - l.base;
  return bytes > 0 ? bytes / kSlot : 0;
}

long slotOffset(const Layout& l, long slot) { return l.base + kSlot * slot; }
}  // namespace

int removeCount(const DtBaseMsg& m, const Layout& l) { return m.netField<DtNetInt32>(l.removeCountAt); }
int addCount(const DtBaseMsg& m, const Layout& l) { return m.netField<DtNetInt32>(l.addCountAt); }

int heldRemovals(const DtBaseMsg& m, const Layout& l) {
  return static_cast<int>(std::min<long>(std::max(removeCount(m, l), 0), slotsHeld(m, l)));
}

int heldAdds(const DtBaseMsg& m, const Layout& l) {
  // Room is what the claimed removals leave over. With 5 slots held, 3 removals and 4 adds
  // claimed, 2 adds are held; if removals claim more than 5, the result is 0.
  long room = slotsHeld(m, l) - std::max(removeCount(m, l), 0);
  return static_cast<int>(std::max<long>(0, std::min<long>(room, std::max(addCount(m, l), 0))));
}

void setRemoveCount(DtBaseMsg& m, const Layout& l, int n) {
  if (m.length() < l.base) return;  // a received PDU cut short of its counts
  // -1 stays -1 (replace the whole set); other negatives mean none. The two
  // lists together never outgrow a 16-bit PDU length.
  if (n < -1) n = 0;
  n = std::min(n, DtVcMaxListedEntities - clampCount(addCount(m, l)));
  // Taken from the stored count, so it must be read before the new count is written below.
  int old = heldRemovals(m, l);
  int now = std::max(n, 0);
  // Growing opens space at the front of the list, and shrinking cuts slots from its end; both
  // shift the adds to follow the last removal. Going from 4 to 1 in a group PDU deletes 18 bytes
  // at 74. With -1 all removal slots go, but the count is still stored as -1.
  if (now > old) m.insertBytes(static_cast<int>(l.base), (now - old) * kSlot);
  else if (now < old) m.deleteBytes(static_cast<int>(slotOffset(l, now)), (old - now) * kSlot);
  m.setNetField<DtNetInt32>(l.removeCountAt, n);
}

void setAddCount(DtBaseMsg& m, const Layout& l, int n) {
  if (m.length() < l.base) return;
  int removals = clampCount(removeCount(m, l));
  n = std::min(std::max(n, 0), DtVcMaxListedEntities - removals);
  // The message ends right after the last add: 2 removals and 3 adds in a group PDU make 68 + 5 *
  // 6 = 98 bytes.
  m.changeSize(static_cast<int>(slotOffset(l, removals + n)));
  m.setNetField<DtNetInt32>(l.addCountAt, n);
}

DtEntityIdentifier toRemove(const DtBaseMsg& m, const Layout& l, int i) {
  int r = removeCount(m, l);
  if (i < 0 || r < 0 || i >= r) return DtEntityIdentifier();
  return DtEntityIdentifier(m.netField<DtNetEntityIdentifier>(slotOffset(l, i)));
}

DtEntityIdentifier toAdd(const DtBaseMsg& m, const Layout& l, int i) {
  if (i < 0 || i >= addCount(m, l)) return DtEntityIdentifier();
  // A removal count of -1 takes no slots, so adds then begin at slot 0. With 2 removals, add 0 is
  // slot 2, at byte 80 of a group PDU.
  long slot = static_cast<long>(std::max(removeCount(m, l), 0)) + i;
  return DtEntityIdentifier(m.netField<DtNetEntityIdentifier>(slotOffset(l, slot)));
}

void setToRemove(DtBaseMsg& m, const Layout& l, int i, const DtEntityIdentifier& id) {
  int r = removeCount(m, l);
  if (i < 0 || r < 0 || i >= r) return;
  m.setNetField<DtNetEntityIdentifier>(slotOffset(l, i), id);
}

void setToAdd(DtBaseMsg& m, const Layout& l, int i, const DtEntityIdentifier& id) {
  if (i < 0 || i >= addCount(m, l)) return;
  long slot = static_cast<long>(std::max(removeCount(m, l), 0)) + i;
  m.setNetField<DtNetEntityIdentifier>(slotOffset(l, slot), id);
}

void dump(const DtBaseMsg& m, const Layout& l) {
  // Only the slots really held get a line, whatever the counts claim.
  DtDumpInteger("NumToRemove:", removeCount(m, l));
  for (int i = 0, n = heldRemovals(m, l); i < n; ++i) DtDumpString("", toRemove(m, l, i).string());
  DtDumpInteger("NumToAdd:", addCount(m, l));
  for (int i = 0, n = heldAdds(m, l); i < n; ++i) DtDumpString("", toAdd(m, l, i).string());
}

std::string idsText(const DtBaseMsg& m, const Layout& l) {
  std::string s;
  // Loops over held slots, so a count of 10 with bytes for 2 gives two ids. Empty lists give an
  // empty string.
  for (int i = 0, n = heldRemovals(m, l); i < n; ++i) {
    s += ' ';
    s += toRemove(m, l, i).string();
  }
  for (int i = 0, n = heldAdds(m, l); i < n; ++i) {
    s += ' ';
    s += toAdd(m, l, i).string();
  }
  return s;
}

}  // namespace vcEntityList
