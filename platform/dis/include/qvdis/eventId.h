// A DIS event identifier: the sending application's site and application
// numbers and an event number.
#pragma once

// A plain value whose constructors set all three numbers; two identifiers are equal only when all
// three match.
class DtEventId {
public:
  DtEventId() : site_(0), application_(0), event_(0) {}
  DtEventId(int site, int application, int event) { setEventId(site, application, event); }

  void setEventId(int site, int application, int event) {
    // The casts keep the low 16 bits with no range check: 65536 is stored as 0, -1 as 65535.
    site_ = static_cast<unsigned short>(site);
    application_ = static_cast<unsigned short>(application);
    event_ = static_cast<unsigned short>(event);
  }
  int site() const { return site_; }
  int application() const { return application_; }
  int eventNum() const { return event_; }

  // Compares the stored values, so identifiers set from 1 and 65537 match.
  bool operator==(const DtEventId& o) const {
    return site_ == o.site_ && application_ == o.application_ && event_ == o.event_;
  }
  bool operator!=(const DtEventId& o) const { return !(*this == o); }

private:
  unsigned short site_, application_, event_;
};
