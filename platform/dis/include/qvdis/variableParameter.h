// DIS variable parameter records (16 bytes each): articulated parts and
// attached parts of an entity, as Entity State and Detonation PDUs carry them.
#pragma once
#include <qv/articulatedPart.h>
#include <qv/entityType.h>
#include <vector>

class DtBaseMsg;

enum DtVariableParameterRecordType : int { DtVpArticulatedPart = 0, DtVpAttachedPart = 1 };

struct DtVariableParameter {
  static const int size = 16;

  int recordType = DtVpArticulatedPart;
  // Change indicator (articulated) or detached indicator (attached).
  int changeIndicator = 0;
  // Number (from 1) of the articulated part record this one hangs from; 0 is
  // the entity itself.
  int attachedTo = 0;
  // Part type plus metric (articulated) or station (attached).
  unsigned int parameterType = 0;
  // Articulated: the value; attached: the store's entity type.
  float value = 0.0f;
  DtEntityType storeType;

  // Reads the record at offset of msg; fields beyond its bytes read zero.
  static DtVariableParameter read(const DtBaseMsg& msg, long offset);
  // Writes the record at offset (dropped when it does not fit).
  void write(DtBaseMsg& msg, long offset) const;
};

// The records for an entity's parts: one per articulated parameter set, in
// part order and increasing metric, then one per attached station.
std::vector<DtVariableParameter> DtVariableParametersOf(const DtArticulatedPartList& art,
                                                        const DtAttachedPartList& att);
// The number of those records, and the records written straight into a
// message from offset on (at most maxRecords); returns how many were written.
int DtCountVariableParameters(const DtArticulatedPartList& art, const DtAttachedPartList& att);
int DtWriteVariableParameters(const DtArticulatedPartList& art, const DtAttachedPartList& att, DtBaseMsg& msg,
                              long offset, int maxRecords);
// Fills the part lists from received records, stamped with time.
void DtApplyVariableParameters(const std::vector<DtVariableParameter>& records, DtArticulatedPartList& art,
                               DtAttachedPartList& att, double time);
// The same, reading count records in place from offset of a message.
void DtApplyVariableParameters(const DtBaseMsg& msg, long offset, int count, DtArticulatedPartList& art,
                               DtAttachedPartList& att, double time);
// One labelled dump line per record.
void DtDumpVariableParameters(const std::vector<DtVariableParameter>& records);
