// Attribute and parameter values as the toolkit's coders see them: an
// ordered map from handle to value, also reached by index. The set
// remembers the last index used and where it was, so that coders walking
// the entries in order step from one to the next instead of from the start.
#pragma once
#include <iterator>
#include <qv/notify.h>
#include <qvhla/rtiTypes.h>

template <class Map>
class DtHandleValuePairSetT {
public:
  typedef typename Map::key_type Handle;
  typedef typename Map::mapped_type Value;
  typedef typename Map::const_iterator const_iterator;

  DtHandleValuePairSetT() : lastIndex_(-1), lastPos_(map_.end()) {}
  explicit DtHandleValuePairSetT(const Map& m) : map_(m), lastIndex_(-1), lastPos_(map_.end()) {}
  DtHandleValuePairSetT(const DtHandleValuePairSetT& o) : map_(o.map_), lastIndex_(-1), lastPos_(map_.end()) {}
  DtHandleValuePairSetT& operator=(const DtHandleValuePairSetT& o) {
    if (this != &o) {
      map_ = o.map_;
      forgetPosition();
    }
    return *this;
  }
  DtHandleValuePairSetT& operator=(const Map& m) {
    map_ = m;
    forgetPosition();
    return *this;
  }

  int size() const { return static_cast<int>(map_.size()); }
  bool empty() const { return map_.empty(); }
  const Map& map() const { return map_; }
  const_iterator begin() const { return map_.begin(); }
  const_iterator end() const { return map_.end(); }

  // Changes. Every change forgets the remembered position: an iterator
  // into the old contents must never be stepped from.
  void setValue(const Handle& h, const void* data, unsigned long size) {
    map_[h] = Value(data, size);
    forgetPosition();
  }
  void remove(const Handle& h) {
    map_.erase(h);
    forgetPosition();
  }
  void clear() {
    map_.clear();
    forgetPosition();
  }
  Map& mutableMap() {
    forgetPosition();
    return map_;
  }

  // The value for a handle, or null.
  const Value* find(const Handle& h) const {
    auto it = map_.find(h);
    return it == map_.end() ? nullptr : &it->second;
  }
  // The index of a handle's entry, or -1.
  int indexOf(const Handle& h) const {
    auto it = map_.find(h);
    return it == map_.end() ? -1 : static_cast<int>(std::distance(map_.begin(), it));
  }

  // Remembers index 0 at the first entry (nothing when the set is empty).
  void resetPosition() const {
    if (map_.empty()) {
      forgetPosition();
    } else {
      lastIndex_ = 0;
      lastPos_ = map_.begin();
    }
  }
  void forgetPosition() const {
    lastIndex_ = -1;
    lastPos_ = map_.end();
  }
  // The remembered index (-1: none).
  int cachedIndex() const { return lastIndex_; }

  // The entry at an index, stepping from the remembered position. An index
  // outside the set (negative ones too) warns and gives end(); so does a
  // walk that runs off the entries.
  const_iterator entryAt(int index) const {
    if (index < 0 || index >= size()) {
      DtWarn << "Quorvid: Trying access a Handle(" << index << ") which is out of bounds(" << size() << ")"
             << std::endl;
      return map_.end();
    }
    const_iterator it;
    int from;
    if (lastIndex_ < 0) {
      it = map_.begin();
      from = 0;
    } else {
      it = lastPos_;
      from = lastIndex_;
    }
    for (; from < index; ++from) {
      if (it == map_.end()) return walkFailed();
      ++it;
    }
    for (; from > index; --from) {
      if (it == map_.begin()) return walkFailed();
      --it;
    }
    if (it == map_.end()) return walkFailed();
    lastIndex_ = index;
    lastPos_ = it;
    return it;
  }
  // The handle at an index (a default handle when there is none).
  Handle handleAt(int index) const {
    const_iterator it = entryAt(index);
    return it == map_.end() ? Handle() : it->first;
  }

private:
  const_iterator walkFailed() const {
    DtWarn << "Should Never Get Here: " << "qvhla/handleValuePairSet.h" << " " << "__LINE__" << std::endl;
    forgetPosition();
    return map_.end();
  }

  Map map_;
  mutable int lastIndex_;
  mutable const_iterator lastPos_;
};

typedef DtHandleValuePairSetT<DtAttributeHandleValueMap> DtAttrHandleValuePairSet;
typedef DtHandleValuePairSetT<DtParameterHandleValueMap> DtParamHandleValuePairSet;

// Bytes and length of a value.
template <class Value>
inline const char* DtValueBytes(const Value& v) { return static_cast<const char*>(v.data()); }
template <class Value>
inline int DtValueLength(const Value& v) { return static_cast<int>(v.size()); }
