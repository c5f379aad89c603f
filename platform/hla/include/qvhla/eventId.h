// An HLA event identifier: an event number and the global identifier of the
// object that issued it.
#pragma once
#include <qv/dtString.h>

class DtEventId {
public:
  DtEventId() : event_(0) {}
  DtEventId(int eventNum, const DtString& globalId) : event_(static_cast<unsigned short>(eventNum)), id_(globalId) {}

  int eventNum() const { return event_; }
  void setEventNum(int v) { event_ = static_cast<unsigned short>(v); }
  const DtString& globalId() const { return id_; }
  void setGlobalId(const DtString& id) { id_ = id; }

  bool operator==(const DtEventId& o) const { return event_ == o.event_ && id_ == o.id_; }
  bool operator!=(const DtEventId& o) const { return !(*this == o); }

private:
  unsigned short event_;
  DtString id_;
};
