#include <cstdio>
#include <cstring>
#include <map>
#include <qv/dump.h>
#include <qv/pdu.h>
#include <qvdis/variableParameter.h>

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

void DtVariableParameter::write(DtBaseMsg& msg, long off) const {
  if (!msg.holds(off, size)) return;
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

std::vector<DtVariableParameter> DtVariableParametersOf(const DtArticulatedPartList& art,
                                                        const DtAttachedPartList& att) {
  std::vector<DtVariableParameter> out;
  // Number of the first record of each part, for the records hanging from it.
  std::map<int, int> firstRecord;
  for (int i = 0; i < art.count(); ++i) {
    const DtArticulatedPart* p = art.part(i);
    std::vector<int> ms = p->metrics();
    if (!ms.empty()) firstRecord[p->type()] = static_cast<int>(out.size()) + 1;
    for (int m : ms) {
      DtVariableParameter r;
      r.recordType = DtVpArticulatedPart;
      r.changeIndicator = p->changeIndicator();
      r.parameterType = static_cast<unsigned>(p->type() + m);
      r.value = p->parameter(m);
      out.push_back(r);
    }
  }
  // Parents may come after their children: fill in the links afterwards.
  size_t n = 0;
  for (int i = 0; i < art.count(); ++i) {
    const DtArticulatedPart* p = art.part(i);
    auto parent = firstRecord.find(p->parentType());
    int link = (p->parentType() && parent != firstRecord.end()) ? parent->second : 0;
    for (size_t k = p->metrics().size(); k > 0; --k) out[n++].attachedTo = link;
  }
  for (int i = 0; i < att.count(); ++i) {
    const DtAttachedPart* p = att.part(i);
    DtVariableParameter r;
    r.recordType = DtVpAttachedPart;
    r.changeIndicator = p->detached() ? 1 : 0;
    r.attachedTo = p->attachedTo();
    r.parameterType = static_cast<unsigned>(p->station());
    r.storeType = p->type();
    out.push_back(r);
  }
  return out;
}

void DtApplyVariableParameters(const std::vector<DtVariableParameter>& records, DtArticulatedPartList& art,
                               DtAttachedPartList& att, double time) {
  for (const DtVariableParameter& r : records) {
    if (r.recordType == DtVpArticulatedPart) {
      int metric = static_cast<int>(r.parameterType & 31u);
      int type = static_cast<int>(r.parameterType & ~31u);
      DtArticulatedPart* p = art.partByType(type);
      p->setParameterAt(metric, r.value, time);
      p->setChangeIndicator(r.changeIndicator);
      DtArticulatedPart* parent = nullptr;
      if (r.attachedTo >= 1 && r.attachedTo <= static_cast<int>(records.size())) {
        const DtVariableParameter& pr = records[static_cast<size_t>(r.attachedTo - 1)];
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

void DtDumpVariableParameters(const std::vector<DtVariableParameter>& records) {
  char label[32];
  char text[160];
  for (size_t i = 0; i < records.size(); ++i) {
    const DtVariableParameter& r = records[i];
    std::snprintf(label, sizeof label, "Var Param %zu", i + 1);
    if (r.recordType == DtVpArticulatedPart) {
      std::snprintf(text, sizeof text, "articulated part %u metric %u value %f change %d attached to %d",
                    r.parameterType & ~31u, r.parameterType & 31u, static_cast<double>(r.value), r.changeIndicator,
                    r.attachedTo);
    } else if (r.recordType == DtVpAttachedPart) {
      std::snprintf(text, sizeof text, "attached part station %u type %s detached %d attached to %d",
                    r.parameterType, r.storeType.string(), r.changeIndicator, r.attachedTo);
    } else {
      std::snprintf(text, sizeof text, "record type %d parameter type %u", r.recordType, r.parameterType);
    }
    DtDumpString(label, text);
  }
}
