/*
 * Handles a view-control packet with five floats, a command and two variable lists of entity ids,
 * one to remove and one to add. The scalar fields sit at fixed offsets, while the list work goes
 * to vcEntityList with the layout kList. A count has to be set before the ids it covers. The text
 * form writes command, counts, floats and then the ids, removals first, and the parser reads them
 * in that order.
 */
#include <qv/dump.h>
#include <string>
#include <vector>
#include <vistrelControl/groupVcPdu.h>

#include "vcEntityList.h"
#include "vcFields.h"

namespace {
// Size of a new packet, before list entries make it longer.
const int kLength = 68;
const vcEntityList::Layout& kList = vcEntityList::kGroup;
}  // namespace

DtGroupVCPdu::DtGroupVCPdu(DtBufferPlaceHolder* holder) {
  initPdu(kLength, holder);
  setViewerCommand(DtViewerGroup);
}

DtGroupVCPdu::DtGroupVCPdu(const DtNetViewControlPdu* pdu, DtBufferPlaceHolder* holder, DtPduFactory* factory) {
  initPdu(pdu, holder, factory);
}

DtGroupVCPdu::~DtGroupVCPdu() {}

float DtGroupVCPdu::radialOffset() const { return vcFields::netFloat(*this, 36); }
void DtGroupVCPdu::setRadialOffset(float v) { vcFields::setNetFloat(*this, 36, v); }
float DtGroupVCPdu::heading() const { return vcFields::netFloat(*this, 40); }
void DtGroupVCPdu::setHeading(float v) { vcFields::setNetFloat(*this, 40, v); }
float DtGroupVCPdu::pitch() const { return vcFields::netFloat(*this, 44); }
void DtGroupVCPdu::setPitch(float v) { vcFields::setNetFloat(*this, 44, v); }
float DtGroupVCPdu::headingOffset() const { return vcFields::netFloat(*this, 48); }
void DtGroupVCPdu::setHeadingOffset(float v) { vcFields::setNetFloat(*this, 48, v); }
float DtGroupVCPdu::pitchOffset() const { return vcFields::netFloat(*this, 52); }
void DtGroupVCPdu::setPitchOffset(float v) { vcFields::setNetFloat(*this, 52, v); }

// The field is an unsigned 32-bit value. The casts let a negative command survive the trip: -1 is
// stored as 0xffffffff and read back as -1.
int DtGroupVCPdu::groupCmd() const { return static_cast<int>(static_cast<unsigned int>(netField<DtNetU32>(56))); }
void DtGroupVCPdu::setGroupCmd(int cmd) { setNetField<DtNetU32>(56, static_cast<unsigned int>(cmd)); }

int DtGroupVCPdu::numEntitiesToRemove() const { return vcEntityList::removeCount(*this, kList); }
void DtGroupVCPdu::setNumEntitiesToRemove(int n) { vcEntityList::setRemoveCount(*this, kList, n); }
int DtGroupVCPdu::numEntitiesToAdd() const { return vcEntityList::addCount(*this, kList); }
void DtGroupVCPdu::setNumEntitiesToAdd(int n) { vcEntityList::setAddCount(*this, kList, n); }

// Shares entity_ with entityToAdd(), so a call of either one changes the id behind a reference
// obtained earlier. Copy the id to keep it.
const DtEntityIdentifier& DtGroupVCPdu::entityToRemove(int i) const {
  entity_ = vcEntityList::toRemove(*this, kList, i);
  return entity_;
}

const DtEntityIdentifier& DtGroupVCPdu::entityToAdd(int i) const {
  entity_ = vcEntityList::toAdd(*this, kList, i);
  return entity_;
}

void DtGroupVCPdu::setEntityToRemove(int i, const DtEntityIdentifier& id) {
  vcEntityList::setToRemove(*this, kList, i, id);
}

void DtGroupVCPdu::setEntityToAdd(int i, const DtEntityIdentifier& id) { vcEntityList::setToAdd(*this, kList, i, id); }

void DtGroupVCPdu::printData() const {
  DtVistrelControlPdu::printData();
  DtDumpFloat("RadOffset", radialOffset());
  DtDumpFloat("Heading:", heading());
  DtDumpFloat("Pitch:", pitch());
  DtDumpFloat("HeadingOff:", headingOffset());
  DtDumpFloat("PitchOff:", pitchOffset());
  int cmd = groupCmd();
  // Any nonzero command is labelled WideGroup; the number itself is dumped beside the label.
  DtDumpEnum("GroupCmd:", cmd != 0 ? "WideGroup" : "Group", cmd);
  vcEntityList::dump(*this, kList);
}

const char* DtGroupVCPdu::string() const {
  textBuffer().clear();
  appendText("%d %d %d %f %f %f %f %f ", groupCmd(), numEntitiesToRemove(), numEntitiesToAdd(),
             static_cast<double>(radialOffset()), static_cast<double>(heading()), static_cast<double>(pitch()),
             static_cast<double>(headingOffset()), static_cast<double>(pitchOffset()));
  // The blank that ends the header text keeps the last float apart from the first id.
  textBuffer() += vcEntityList::idsText(*this, kList);
  return textBuffer().c_str();
}

void DtGroupVCPdu::setFromString(const char* text) {
  int cmd = 0, removals = 0, adds = 0;
  float v[5] = {0, 0, 0, 0, 0};
  vcFields::Scanner in(text);
  in.integer(cmd).integer(removals).integer(adds);
  for (float& f : v) in.num(f);
  setGroupCmd(cmd);
  setRadialOffset(v[0]);
  setHeading(v[1]);
  setPitch(v[2]);
  setHeadingOffset(v[3]);
  setPitchOffset(v[4]);
  // The counts are bounded by the list operations, so a text cannot make the
  // PDU outgrow its 16-bit length.
  setNumEntitiesToRemove(removals);
  setNumEntitiesToAdd(adds);
  if (!in.ok()) return;  // no ids follow an incomplete header

  std::string rest(in.rest());
  // A single comma anywhere in the rest makes the comma the sole separator, and blanks then stay
  // inside the tokens.
  const char* separators = rest.find(',') != std::string::npos ? "," : " \t\r\n";
  std::vector<std::string> tokens;
  for (size_t pos = 0; pos < rest.size();) {
    // A run of separators is skipped as one, so no token is empty: "a,,b" yields a and b.
    size_t start = rest.find_first_not_of(separators, pos);
    if (start == std::string::npos) break;
    size_t end = rest.find_first_of(separators, start);
    if (end == std::string::npos) end = rest.size();
    tokens.push_back(rest.substr(start, end - start));
    pos = end;
  }
  size_t next = 0;
  // The loops use the counts read back from the packet, which may be lower than those in the text.
  // With counts 1 and 2 and ids a b c, a is removed and b and c are added. If the ids run out
  // early, the remaining entries are not written here.
  for (int i = 0, n = numEntitiesToRemove(); i < n && next < tokens.size(); ++i)
    setEntityToRemove(i, DtEntityIdentifier(tokens[next++].c_str()));
  for (int i = 0, n = numEntitiesToAdd(); i < n && next < tokens.size(); ++i)
    setEntityToAdd(i, DtEntityIdentifier(tokens[next++].c_str()));
}
