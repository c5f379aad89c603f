// The two entity lists of the group and modeless PDUs: removal slots, then
// add slots, 6 bytes each from a base offset. Counts and indexes are bounded
// by what the PDU holds, so a received PDU whose counts claim more than its
// bytes never reads or writes past them.
#pragma once
#include <qv/entityIdentifier.h>
#include <qv/pdu.h>
#include <string>

namespace vcEntityList {

struct Layout {
  long removeCountAt;
  long addCountAt;
  long base;
};

const Layout kGroup = {60, 64, 68};
const Layout kModeless = {48, 52, 56};

int removeCount(const DtBaseMsg& m, const Layout& l);
int addCount(const DtBaseMsg& m, const Layout& l);
void setRemoveCount(DtBaseMsg& m, const Layout& l, int n);
void setAddCount(DtBaseMsg& m, const Layout& l, int n);

// The null id for an index outside the list.
DtEntityIdentifier toRemove(const DtBaseMsg& m, const Layout& l, int i);
DtEntityIdentifier toAdd(const DtBaseMsg& m, const Layout& l, int i);
void setToRemove(DtBaseMsg& m, const Layout& l, int i, const DtEntityIdentifier& id);
void setToAdd(DtBaseMsg& m, const Layout& l, int i, const DtEntityIdentifier& id);

// How many of each list's slots the PDU really holds.
int heldRemovals(const DtBaseMsg& m, const Layout& l);
int heldAdds(const DtBaseMsg& m, const Layout& l);

// "NumToRemove:", the removal lines, "NumToAdd:", the add lines.
void dump(const DtBaseMsg& m, const Layout& l);
// A blank and the id text of every listed entity, removals first.
std::string idsText(const DtBaseMsg& m, const Layout& l);

}  // namespace vcEntityList
