// Simulation addresses and entity identifiers, with their network forms.
#pragma once
#include <functional>
#include <ostream>
#include <qv/netTypes.h>
#include <qv/vector.h>
#include <string>

// Holds the 16-bit site, application and entity numbers that identify an object, and moves them,
// along with angles and vectors, between in-memory values and fixed-size wire records. A
// DtEntityIdentifier is built on a DtSimulationAddress, which narrows and compares the site and
// host for it. The DtNet records take a value by assignment and give it back through a conversion
// or, for identifiers, through a DtEntityIdentifier constructor. Equality, ordering and hashing
// look at the numbers alone, so the text buffers behind string() never affect a lookup.
class DtSimulationAddress {
public:
  DtSimulationAddress() : site_(0), app_(0) {}
  // The casts keep the low 16 bits of each argument: 65536 is stored as 0 and -1 as 65535.
  DtSimulationAddress(int site, int app)
      : site_(static_cast<unsigned short>(site)), app_(static_cast<unsigned short>(app)) {}
  // Copies the two numbers and leaves text_ unset, since the buffer has meaningful content only
  // after string() has run on this object.
  DtSimulationAddress(const DtSimulationAddress& o) : site_(o.site_), app_(o.app_) {}
  DtSimulationAddress& operator=(const DtSimulationAddress& o) {
    if (this != &o) { site_ = o.site_; app_ = o.app_; }
    return *this;
  }
  int siteId() const { return site_; }
  int applicationId() const { return app_; }
  void setSiteId(int v) { site_ = static_cast<unsigned short>(v); }
  void setApplicationId(int v) { app_ = static_cast<unsigned short>(v); }
  bool operator==(const DtSimulationAddress& o) const { return site_ == o.site_ && app_ == o.app_; }
  bool operator!=(const DtSimulationAddress& o) const { return !(*this == o); }
  // Site decides first and the application only breaks ties, so 1:9 sorts before 2:1.
  bool operator<(const DtSimulationAddress& o) const {
    return site_ != o.site_ ? site_ < o.site_ : app_ < o.app_;
  }
  // "site:application"; valid until the next call on this address.
  const char* string() const;

private:
  unsigned short site_, app_;
  // Room for "65535:65535": no heap, so copies stay cheap.
  mutable char text_[12];
};

class DtNetEntityIdentifier;

class DtEntityIdentifier {
public:
  static const DtEntityIdentifier nullId;
  // Given to a publisher: let the connection choose the identifier. The same
  // value as nullId, which no published entity can have.
  static const DtEntityIdentifier& defaultId() { return nullId; }

  DtEntityIdentifier() : entity_(0) {}
  DtEntityIdentifier(int site, int host, int entity)
      : addr_(site, host), entity_(static_cast<unsigned short>(entity)) {}
  // Reads site, host and entity, each with strtol in base 0, skipping one
  // character after each field.
  explicit DtEntityIdentifier(const char* text);
  // Not explicit, so a network record can be passed where an identifier is expected. The record's
  // type is only declared at this point, so the body has to come after its definition.
  DtEntityIdentifier(const DtNetEntityIdentifier& net);
  DtEntityIdentifier(const DtEntityIdentifier& o) : addr_(o.addr_), entity_(o.entity_) {}
  DtEntityIdentifier& operator=(const DtEntityIdentifier& o) {
    if (this != &o) { addr_ = o.addr_; entity_ = o.entity_; }
    return *this;
  }

  void init(int site, int host, unsigned short entity) {
    addr_ = DtSimulationAddress(site, host);
    entity_ = entity;
  }
  int site() const { return addr_.siteId(); }
  int host() const { return addr_.applicationId(); }
  unsigned short entityNum() const { return entity_; }
  const DtSimulationAddress& simulationAddress() const { return addr_; }
  void setSite(int v) { addr_.setSiteId(v); }
  void setHost(int v) { addr_.setApplicationId(v); }
  void setEntityNum(unsigned short v) { entity_ = v; }
  void setSimulationAddress(const DtSimulationAddress& a) { addr_ = a; }

  // All three numbers must be zero; 0:0:5 is not null.
  bool isNull() const { return site() == 0 && host() == 0 && entity_ == 0; }
  bool operator==(const DtEntityIdentifier& o) const { return addr_ == o.addr_ && entity_ == o.entity_; }
  bool operator!=(const DtEntityIdentifier& o) const { return !(*this == o); }
  bool operator<(const DtEntityIdentifier& o) const {
    return addr_ != o.addr_ ? addr_ < o.addr_ : entity_ < o.entity_;
  }

  // "site:host:entity", kept in this identifier until its next string() call.
  const char* string() const;

private:
  DtSimulationAddress addr_;
  unsigned short entity_;
  // Room for "65535:65535:65535".
  mutable char text_[18];
};

// Writes site:host:entity.
std::ostream& operator<<(std::ostream& os, const DtEntityIdentifier& id);

namespace std {
template <> struct hash<DtEntityIdentifier> {
  size_t operator()(const DtEntityIdentifier& id) const {
    // With a 64-bit size_t the three 16-bit numbers occupy separate bits, so distinct identifiers
    // get distinct hashes: 1:2:3 gives 0x100020003. The casts come before the shifts because
    // shifting a 32-bit int by 32 is undefined.
    return (static_cast<size_t>(id.site()) << 32) ^ (static_cast<size_t>(id.host()) << 16) ^ id.entityNum();
  }
};
}  // namespace std

class DtNetEntityIdentifier {
public:
  DtNetEntityIdentifier() {}
  DtNetEntityIdentifier(const DtEntityIdentifier& id) { *this = id; }
  DtNetEntityIdentifier& operator=(const DtEntityIdentifier& id) {
    site_ = static_cast<unsigned short>(id.site());
    host_ = static_cast<unsigned short>(id.host());
    entity_ = id.entityNum();
    return *this;
  }
  unsigned short site() const { return site_; }
  unsigned short host() const { return host_; }
  unsigned short entity() const { return entity_; }

private:
  // Declaration order is the order in the record; swapping two members would still pass the size
  // check below.
  DtNetU16 site_, host_, entity_;
};

// Network form of a DtTaitBryan: three floats, psi, theta, phi.
class DtNetEulerAngles {
public:
  DtNetEulerAngles() {}
  // Returns the source angles rather than this record, so a chained assignment receives them as
  // they were before the casts to float.
  DtTaitBryan operator=(const DtTaitBryan& o) {
    psi_ = static_cast<float>(o.psi());
    theta_ = static_cast<float>(o.theta());
    phi_ = static_cast<float>(o.phi());
    return o;
  }
  operator DtTaitBryan() const { return DtTaitBryan(float(psi_), float(theta_), float(phi_)); }

private:
  DtNetFloat32 psi_, theta_, phi_;
};

// Network form of a double vector: three big-endian doubles.
class DtNetVector64 {
public:
  DtNetVector64() {}
  DtNetVector64& operator=(const DtVectorT<double>& v) { x_ = v.x(); y_ = v.y(); z_ = v.z(); return *this; }
  operator DtVector64() const { return DtVector64(x_, y_, z_); }
private:
  DtNetFloat64 x_, y_, z_;
};

class DtNetVector32 {
public:
  DtNetVector32() {}
  DtNetVector32& operator=(const DtVectorT<float>& v) { x_ = v.x(); y_ = v.y(); z_ = v.z(); return *this; }
  operator DtVector32() const { return DtVector32(x_, y_, z_); }
private:
  DtNetFloat32 x_, y_, z_;
};

// Padding or a widened member would shift the fields after it, so either one stops the build. The
// expected sizes are 3 x 2, 3 x 4, 3 x 8 and 3 x 4 bytes.
static_assert(sizeof(DtNetEntityIdentifier) == 6 && sizeof(DtNetEulerAngles) == 12 &&
                  sizeof(DtNetVector64) == 24 && sizeof(DtNetVector32) == 12,
              "network records are packed");
