/*
 * Converts between an entity's part lists and the flat variable parameter records a PDU carries.
 * Going out, one walk over the lists makes the records in a fixed order and hands them to a vector
 * or straight into a message. Coming in, the records are applied one by one to the lists, from a
 * vector or read in place from the message. Records refer to each other by a number counted from
 * 1, with 0 for no parent, so both directions must agree on that numbering.
 */
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <qv/dump.h>
#include <qv/pdu.h>
#include <qvdis/variableParameter.h>

// The layout is type at byte 0, change indicator at 1, attachment at 2, parameter type at 4 and an
// 8-byte area at 8. The type decides how that last area is read; the member that doesn't apply
// keeps its default.
DtVariableParameter DtVariableParameter::read(const DtBaseMsg& msg, long off) {
  DtVariableParameter r;
  r.recordType = msg.byteAt(off);
  r.changeIndicator = msg.byteAt(off + 1);
  r.attachedTo = msg.netField<DtNetU16>(off + 2);
  r.parameterType = msg.netField<DtNetU32>(off + 4);
  if (r.recordType == DtVpAttachedPart) {
    r.storeType = msg.netField<DtNetEntityType>(off + 8);
  } else {
    r.value = msg.netField<DtNetFloat32>(off + 8);
  }
  return r;
}

// Mirrors the offsets in read, so a change to one needs the same change in the other. A record
// that doesn't fit wholly in the message is left out without a report.
void DtVariableParameter::write(DtBaseMsg& msg, long off) const {
  if (!msg.holds(off, size)) return;
  // Cleared first because an articulated part's float fills only four of the bytes from offset 8;
  // the rest would otherwise keep what the buffer held before.
  unsigned char zero[size] = {};
  msg.writeBytes(off, zero, size);
  msg.setByteAt(off, static_cast<unsigned char>(recordType));
  msg.setByteAt(off + 1, static_cast<unsigned char>(changeIndicator));
  msg.setNetField<DtNetU16>(off + 2, static_cast<unsigned short>(attachedTo));
  msg.setNetField<DtNetU32>(off + 4, parameterType);
  if (recordType == DtVpAttachedPart) {
    msg.setNetField<DtNetEntityType>(off + 8, storeType);
  } else {
    msg.setNetField<DtNetFloat32>(off + 8, value);
  }
}

namespace {
// Each round clears the lowest set bit, so the loop runs once per bit set: 11 goes to 10, 8, then
// 0, giving 3.
int bitCount(unsigned bits) {
  int n = 0;
  for (; bits != 0; bits &= bits - 1) ++n;
  return n;
}

// Calls f(record) for an entity's records in order: one per articulated
// parameter set, in part order and increasing metric, then one per attached
// station. A record hangs from the first record of its parent part (parents
// may come after their children).
template <class F>
void forEachRecord(const DtArticulatedPartList& art, const DtAttachedPartList& att, F f) {
  // Number (from 1) of each part's first record, 0 for a part without any;
  // parts are few, so they stay on the stack.
  const int parts = art.count();
  int small[32];
  std::vector<int> large;
  int* first = small;
  if (parts > 32) {
    large.resize(static_cast<size_t>(parts));
    first = large.data();
  }
  // Numbering takes a pass of its own because a child can name a parent further on. Parts with 2,
  // 0 and 1 metrics get first numbers 1, 0 and 3.
  int next = 1;
  for (int i = 0; i < parts; ++i) {
    const DtArticulatedPart* p = art.part(i);
    int n = bitCount(p->metricBits());
    first[i] = n > 0 ? next : 0;
    next += n;
  }
  for (int i = 0; i < parts; ++i) {
    const DtArticulatedPart* p = art.part(i);
    // Stays 0 when the part has no parent type, when no part in the list has that type, or when
    // the parent has no metrics and so no record.
    int link = 0;
    if (p->parentType()) {
      for (int k = 0; k < parts; ++k) {
        if (art.part(k)->type() == p->parentType()) {
          link = first[k];
          break;
        }
      }
    }
    // Takes the lowest set bit each time, which gives the increasing metric order; bits of 5 yield
    // metrics 0 and 2. The loop test also keeps zero away from __builtin_ctz, whose result is
    // undefined for it.
    for (unsigned bits = p->metricBits(); bits != 0; bits &= bits - 1) {
      const int m = __builtin_ctz(bits);
      DtVariableParameter r;
      r.recordType = DtVpArticulatedPart;
      r.changeIndicator = p->changeIndicator();
      r.attachedTo = link;
      // Part types are multiples of 32, leaving the low five bits for the metric. Type 4096 with
      // metric 11 becomes 4107, which the reading side splits again with 31 and ~31.
      r.parameterType = static_cast<unsigned>(p->type() + m);
      r.value = p->parameter(m);
      f(r);
    }
  }
  // Stations follow the articulated records, so they don't shift the numbers given above. Their
  // attachment is passed on as stored, not worked out here.
  for (int i = 0; i < att.count(); ++i) {
    const DtAttachedPart* p = att.part(i);
    DtVariableParameter r;
    r.recordType = DtVpAttachedPart;
    r.changeIndicator = p->detached() ? 1 : 0;
    r.attachedTo = p->attachedTo();
    r.parameterType = static_cast<unsigned>(p->station());
    r.storeType = p->type();
    f(r);
  }
}

// Applies records to the part lists; record(i) gives record i (from 0) and
// count says how many there are.
template <class Record>
void applyRecords(int count, Record record, DtArticulatedPartList& art, DtAttachedPartList& att, double time) {
  for (int i = 0; i < count; ++i) {
    const DtVariableParameter r = record(i);
    if (r.recordType == DtVpArticulatedPart) {
      int metric = static_cast<int>(r.parameterType & 31u);
      int type = static_cast<int>(r.parameterType & ~31u);
      DtArticulatedPart* p = art.partByType(type);
      p->setParameterAt(metric, r.value, time);
      p->setChangeIndicator(r.changeIndicator);
      DtArticulatedPart* parent = nullptr;
      // Numbers count from 1, so 3 means record(2). Zero, a number past count, or a record that
      // isn't an articulated part leaves the parent null, and the part is then attached to null.
      if (r.attachedTo >= 1 && r.attachedTo <= count) {
        const DtVariableParameter pr = record(r.attachedTo - 1);
        if (pr.recordType == DtVpArticulatedPart) parent = art.partByType(static_cast<int>(pr.parameterType & ~31u));
      }
      p->attachTo(parent);
    } else if (r.recordType == DtVpAttachedPart) {
      DtAttachedPart* p = att.partAtStation(static_cast<int>(r.parameterType));
      p->setType(r.storeType);
      p->setAttachedTo(r.attachedTo);
      p->setDetached(r.changeIndicator != 0);
    }
  }
}
}  // namespace

std::vector<DtVariableParameter> DtVariableParametersOf(const DtArticulatedPartList& art,
                                                        const DtAttachedPartList& att) {
  std::vector<DtVariableParameter> out;
  forEachRecord(art, att, [&out](const DtVariableParameter& r) { out.push_back(r); });
  return out;
}

// Must agree with forEachRecord: one record per metric bit and one per station.
int DtCountVariableParameters(const DtArticulatedPartList& art, const DtAttachedPartList& att) {
  int n = att.count();
  for (int i = 0; i < art.count(); ++i) n += bitCount(art.part(i)->metricBits());
  return n;
}

// The message must already be long enough, because write skips a record that doesn't fit while the
// returned count still includes it.
int DtWriteVariableParameters(const DtArticulatedPartList& art, const DtAttachedPartList& att, DtBaseMsg& msg,
                              long offset, int maxRecords) {
  int written = 0;
  forEachRecord(art, att, [&](const DtVariableParameter& r) {
    // The walk can't be stopped early, so records past the limit are visited and ignored.
    if (written >= maxRecords) return;
    r.write(msg, offset + static_cast<long>(written) * DtVariableParameter::size);
    ++written;
  });
  return written;
}

void DtApplyVariableParameters(const std::vector<DtVariableParameter>& records, DtArticulatedPartList& art,
                               DtAttachedPartList& att, double time) {
  applyRecords(static_cast<int>(records.size()), [&records](int i) { return records[static_cast<size_t>(i)]; }, art,
               att, time);
}

// Repeats the rules of applyRecords, so a change to either belongs in both. Here count bounds the
// parent links as well as the loop.
void DtApplyVariableParameters(const DtBaseMsg& msg, long offset, int count, DtArticulatedPartList& art,
                               DtAttachedPartList& att, double time) {
  // As the list form does, reading each field in place; of a parent record
  // only its type is read.
  for (int i = 0; i < count; ++i) {
    const long at = offset + static_cast<long>(i) * DtVariableParameter::size;
    const int recordType = msg.byteAt(at);
    if (recordType == DtVpArticulatedPart) {
      const unsigned parameterType = msg.netField<DtNetU32>(at + 4);
      DtArticulatedPart* p = art.partByType(static_cast<int>(parameterType & ~31u));
      p->setParameterAt(static_cast<int>(parameterType & 31u), msg.netField<DtNetFloat32>(at + 8), time);
      p->setChangeIndicator(msg.byteAt(at + 1));
      DtArticulatedPart* parent = nullptr;
      const int attachedTo = static_cast<unsigned short>(msg.netField<DtNetU16>(at + 2));
      if (attachedTo >= 1 && attachedTo <= count) {
        // The parent's place follows from its number alone: attachedTo 3 lies two record sizes
        // after offset. It may lie before or after the current record.
        const long parentAt = offset + static_cast<long>(attachedTo - 1) * DtVariableParameter::size;
        if (msg.byteAt(parentAt) == DtVpArticulatedPart)
          parent = art.partByType(static_cast<int>(static_cast<unsigned>(msg.netField<DtNetU32>(parentAt + 4)) & ~31u));
      }
      p->attachTo(parent);
    } else if (recordType == DtVpAttachedPart) {
      // Read whole, since an attached part needs its store type, attachment and change indicator
      // as well as its station.
      const DtVariableParameter r = DtVariableParameter::read(msg, at);
      DtAttachedPart* p = att.partAtStation(static_cast<int>(r.parameterType));
      p->setType(r.storeType);
      p->setAttachedTo(r.attachedTo);
      p->setDetached(r.changeIndicator != 0);
    }
  }
}

void DtDumpVariableParameters(const std::vector<DtVariableParameter>& records) {
  // Made without printf: a monitor prints these for every Entity State.
  char label[32];
  char text[192];
  for (size_t i = 0; i < records.size(); ++i) {
    const DtVariableParameter& r = records[i];
    char* l = label;
    std::memcpy(l, "Var Param ", 10);
    // Numbered from 1 so that the label matches the number other records give in "attached to".
    // One byte is held back for the terminator.
    l = std::to_chars(l + 10, label + sizeof label - 1, i + 1).ptr;
    *l = '\0';
    char* p = text;
    // Keeps the last byte free for the terminator; put cuts its text to the room left before this
    // point.
    char* const end = text + sizeof text - 1;
    auto put = [&p, end](const char* s) {
      size_t n = std::min(std::strlen(s), static_cast<size_t>(end - p));
      std::memcpy(p, s, n);
      p += n;
    };
    auto number = [&p, end](long long v) { p = std::to_chars(p, end, v).ptr; };
    if (r.recordType == DtVpArticulatedPart) {
      char value[64];
      DtFixedText(static_cast<double>(r.value), value, sizeof value);
      put("articulated part ");
      number(r.parameterType & ~31u);
      put(" metric ");
      number(r.parameterType & 31u);
      put(" value ");
      put(value);
      put(" change ");
      number(r.changeIndicator);
      put(" attached to ");
      number(r.attachedTo);
    } else if (r.recordType == DtVpAttachedPart) {
      put("attached part station ");
      number(r.parameterType);
      put(" type ");
      put(r.storeType.string());
      put(" detached ");
      // Printed as the raw number; applying a record treats each nonzero value as detached.
      number(r.changeIndicator);
      put(" attached to ");
      number(r.attachedTo);
    } else {
      put("record type ");
      number(r.recordType);
      put(" parameter type ");
      number(r.parameterType);
    }
    *p = '\0';
    DtDumpString(label, text);
  }
}
