/*
 * Implements the exception text handling, regions, value pair sets and handle sets behind the
 * abstract RTI types, plus the factories that create the sets. Callers get a set from a factory,
 * fill it through add() and read it back by index, with each indexed read bounds-checked. The sets
 * are vectors searched linearly, so lookups by handle cost time in proportion to size, and
 * positions shift after a removal. Regions treat a dimension with no entry as covering the full
 * range, and create the entry on the first write.
 */
#include "hla13Internal.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

namespace RTI {

namespace {
// Returns a new[] copy that the caller must release with delete[]. Null stays null, so an
// exception without a reason needs no buffer.
char* copyText(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text);
  char* out = new char[n + 1];
  std::memcpy(out, text, n + 1);
  return out;
}
}  // namespace

// _name points at a literal and is never freed; only _reason is owned.
Exception::Exception(const char* reason) : _serial(0), _reason(copyText(reason)), _name("RTI::Exception") {}

Exception::Exception(ULong serial, const char* reason)
    : _serial(serial), _reason(copyText(reason)), _name("RTI::Exception") {}

// The reason is duplicated because each object's destructor deletes its own buffer; sharing the
// pointer would free it twice when an exception is copied.
Exception::Exception(const Exception& toCopy)
    : _serial(toCopy._serial), _reason(copyText(toCopy._reason)), _name(toCopy._name) {}

Exception::~Exception() { delete[] _reason; }

Exception& Exception::operator=(const Exception& rhs) {
  if (this != &rhs) {
    // The new copy is made before the old text is freed, so if the allocation throws, this object
    // still holds its previous reason.
    char* reason = copyText(rhs._reason);
    delete[] _reason;
    _reason = reason;
    _serial = rhs._serial;
    _name = rhs._name;
  }
  return *this;
}

std::ostream& operator<<(std::ostream& stream, const Exception& e) {
  stream << e._name;
  // A null or empty reason prints the name alone, with no trailing colon.
  if (e._reason && *e._reason) stream << ": " << e._reason;
  return stream;
}

// Lets a caught or stored pointer be printed directly, null included.
std::ostream& operator<<(std::ostream& stream, Exception* e) {
  if (e) return stream << *e;
  return stream << "(null exception)";
}

namespace qv {

const qvrti::Range& RegionImpl::range(ExtentIndex theExtent, DimensionHandle theDimension) const {
  // Static because the function returns a reference, which must stay valid after the call.
  static const qvrti::Range full{MIN_EXTENT, MAX_EXTENT};
  if (theExtent >= info_.extents.size()) throw ArrayIndexOutOfBounds("extent index out of range");
  if (theDimension >= dimensions_) throw ArrayIndexOutOfBounds("dimension not in the region's routing space");
  // A linear scan, so reading does not depend on the entries being sorted.
  for (const auto& d : info_.extents[theExtent])
    if (d.dimension == theDimension) return d.range;
  return full;
}

// Returns the stored range for a dimension, adding it first if needed. The reference is good only
// until another insertion into the same extent, which may move the entries.
qvrti::Range& RegionImpl::rangeForWrite(ExtentIndex theExtent, DimensionHandle theDimension) {
  if (theExtent >= info_.extents.size()) throw ArrayIndexOutOfBounds("extent index out of range");
  if (theDimension >= dimensions_) throw ArrayIndexOutOfBounds("dimension not in the region's routing space");
  auto& extent = info_.extents[theExtent];
  // Finds the entry or the place where it belongs. With dimensions 0 and 2 stored, asking for 1
  // stops at 2, and inserting there gives 0, 1, 2, which keeps the order the next search relies
  // on.
  auto it = std::lower_bound(extent.begin(), extent.end(), theDimension,
                             [](const qvrti::DimensionRange& d, DimensionHandle h) { return d.dimension < h; });
  if (it == extent.end() || it->dimension != theDimension) {
    qvrti::DimensionRange d;
    d.dimension = theDimension;
    // Starting from the full range means that setting one bound leaves the other at its extreme: a
    // first call with lower bound 10 gives 10 to MAX_EXTENT.
    d.range = {MIN_EXTENT, MAX_EXTENT};
    // insert() can invalidate the old iterator, so the returned one replaces it.
    it = extent.insert(it, d);
  }
  return it->range;
}

ULong RegionImpl::getRangeLowerBound(ExtentIndex theExtent, DimensionHandle theDimension) const {
  return static_cast<ULong>(range(theExtent, theDimension).lower);
}

ULong RegionImpl::getRangeUpperBound(ExtentIndex theExtent, DimensionHandle theDimension) const {
  return static_cast<ULong>(range(theExtent, theDimension).upper);
}

void RegionImpl::setRangeLowerBound(ExtentIndex theExtent, DimensionHandle theDimension, ULong theLowerBound) {
  rangeForWrite(theExtent, theDimension).lower = theLowerBound;
}

void RegionImpl::setRangeUpperBound(ExtentIndex theExtent, DimensionHandle theDimension, ULong theUpperBound) {
  rangeForWrite(theExtent, theDimension).upper = theUpperBound;
}

// ---- attribute pairs

const AttributePairSet::Pair& AttributePairSet::at(ULong i) const {
  if (i >= pairs_.size()) throw ArrayIndexOutOfBounds("attribute pair index out of range");
  return pairs_[i];
}

// Always reports the length; a null buff asks for that alone. Otherwise buff must hold
// getValueLength(i) bytes, and no terminator is counted in the length or copied.
void AttributePairSet::getValue(ULong i, char* buff, ULong& valueLength) const {
  const Pair& p = at(i);
  valueLength = static_cast<ULong>(p.value.size());
  if (buff && !p.value.empty()) std::memcpy(buff, p.value.data(), p.value.size());
}

char* AttributePairSet::getValuePointer(ULong i, ULong& valueLength) const {
  const Pair& p = at(i);
  valueLength = static_cast<ULong>(p.value.size());
  // Points into the stored value, so the set keeps ownership. Adding or removing pairs, or
  // replacing this value, can leave the pointer dangling.
  return const_cast<char*>(p.value.data());
}

TransportType AttributePairSet::getTransportType(ULong i) const {
  // Called only for its bounds check, so a bad index throws even though the answer is the same for
  // all pairs.
  at(i);
  return transport_;
}

OrderType AttributePairSet::getOrderType(ULong i) const {
  at(i);
  return kReceive;
}

void AttributePairSet::add(Handle h, const char* buff, ULong valueLength) {
  // A null buff gives an empty value whatever valueLength says. Otherwise the explicit length
  // keeps zero bytes inside the value.
  std::string value(buff ? buff : "", buff ? valueLength : 0);
  for (auto& p : pairs_)
    if (p.handle == h) {
      // Replacing keeps the pair's position and its region.
      p.value = value;
      return;
    }
  pairs_.push_back({h, value, nullptr});
}

void AttributePairSet::remove(Handle h) {
  auto it = std::find_if(pairs_.begin(), pairs_.end(), [h](const Pair& p) { return p.handle == h; });
  // An absent handle is an error here, whereas the handle sets below ignore it.
  if (it == pairs_.end()) throw ArrayIndexOutOfBounds("attribute handle not in the set");
  pairs_.erase(it);
}

// Copies one pair through the abstract interface, so any implementation can be the source, and the
// source itself is unchanged. Only handle and value are taken, not the region or transport.
void AttributePairSet::moveFrom(const AttributeHandleValuePairSet& ahvps, ULong& i) {
  ULong length = 0;
  char* value = ahvps.getValuePointer(i, length);
  add(ahvps.getHandle(i), value, length);
  // Advanced last: if reading or adding throws, i still names the pair that failed.
  ++i;
}

// ---- parameter pairs

const ParameterPairSet::Pair& ParameterPairSet::at(ULong i) const {
  if (i >= pairs_.size()) throw ArrayIndexOutOfBounds("parameter pair index out of range");
  return pairs_[i];
}

void ParameterPairSet::getValue(ULong i, char* buff, ULong& valueLength) const {
  const Pair& p = at(i);
  valueLength = static_cast<ULong>(p.value.size());
  if (buff && !p.value.empty()) std::memcpy(buff, p.value.data(), p.value.size());
}

// The pointer stays owned by the set and is usable only until the pairs are next modified.
char* ParameterPairSet::getValuePointer(ULong i, ULong& valueLength) const {
  const Pair& p = at(i);
  valueLength = static_cast<ULong>(p.value.size());
  return const_cast<char*>(p.value.data());
}

// Adding a handle that is already present overwrites its value in place, so the size does not
// grow.
void ParameterPairSet::add(Handle h, const char* buff, ULong valueLength) {
  std::string value(buff ? buff : "", buff ? valueLength : 0);
  for (auto& p : pairs_)
    if (p.handle == h) {
      p.value = value;
      return;
    }
  pairs_.push_back({h, value});
}

void ParameterPairSet::remove(Handle h) {
  auto it = std::find_if(pairs_.begin(), pairs_.end(), [h](const Pair& p) { return p.handle == h; });
  if (it == pairs_.end()) throw ArrayIndexOutOfBounds("parameter handle not in the set");
  pairs_.erase(it);
}

// Each call takes over one pair and steps i, so calling it while phvps.valid(i) holds copies the
// remainder of the source.
void ParameterPairSet::moveFrom(const ParameterHandleValuePairSet& phvps, ULong& i) {
  ULong length = 0;
  char* value = phvps.getValuePointer(i, length);
  add(phvps.getHandle(i), value, length);
  ++i;
}

// ---- handle sets

AttributeHandle HandleSetImpl::getHandle(ULong i) const {
  if (i >= handles_.size()) throw ArrayIndexOutOfBounds("attribute handle set index out of range");
  return handles_[i];
}

void HandleSetImpl::add(AttributeHandle h) {
  // A handle already present is silently skipped, so size() counts distinct handles.
  if (std::find(handles_.begin(), handles_.end(), h) == handles_.end()) handles_.push_back(h);
}

// Removing a handle that is not in the set does nothing. While looping by index, do not advance
// after a removal, because the next handle has moved into the freed position.
void HandleSetImpl::remove(AttributeHandle h) {
  auto it = std::find(handles_.begin(), handles_.end(), h);
  if (it != handles_.end()) handles_.erase(it);
}

Boolean HandleSetImpl::isMember(AttributeHandle h) const {
  return std::find(handles_.begin(), handles_.end(), h) != handles_.end() ? RTI_TRUE : RTI_FALSE;
}

// Valid indexes run from 0 to size() - 1; on an empty set each index throws.
FederateHandle FederateSetImpl::getHandle(ULong i) const {
  if (i >= handles_.size()) throw ArrayIndexOutOfBounds("federate handle set index out of range");
  return handles_[i];
}

void FederateSetImpl::add(FederateHandle h) {
  if (std::find(handles_.begin(), handles_.end(), h) == handles_.end()) handles_.push_back(h);
}

// As at most one copy of a handle is stored, erasing a single match is enough.
void FederateSetImpl::remove(FederateHandle h) {
  auto it = std::find(handles_.begin(), handles_.end(), h);
  if (it != handles_.end()) handles_.erase(it);
}

Boolean FederateSetImpl::isMember(FederateHandle h) const {
  return std::find(handles_.begin(), handles_.end(), h) != handles_.end() ? RTI_TRUE : RTI_FALSE;
}

}  // namespace qv

// The argument is ignored in all four factories: sets start empty and grow as needed. Each result
// comes from new and belongs to the caller.
AttributeHandleValuePairSet* AttributeSetFactory::create(ULong) { return new qv::AttributePairSet; }
AttributeHandleSet* AttributeHandleSetFactory::create(ULong) { return new qv::HandleSetImpl; }
FederateHandleSet* FederateHandleSetFactory::create(ULong) { return new qv::FederateSetImpl; }
ParameterHandleValuePairSet* ParameterSetFactory::create(ULong) { return new qv::ParameterPairSet; }

}  // namespace RTI
