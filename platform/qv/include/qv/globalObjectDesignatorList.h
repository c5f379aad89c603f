// An ordered list of entities, as handed to the viewer's group operations.
#pragma once
#include <qv/entityIdentifier.h>
#include <vector>

class DtGlobalObjectDesignatorList {
public:
  DtGlobalObjectDesignatorList() {}

  void add(const DtEntityIdentifier& id) { ids_.push_back(id); }
  void clear() { ids_.clear(); }
  int count() const { return static_cast<int>(ids_.size()); }
  // The i-th entity; the null id for an index outside the list.
  const DtEntityIdentifier& entityId(int i) const {
    return (i < 0 || i >= count()) ? DtEntityIdentifier::nullId : ids_[i];
  }

private:
  std::vector<DtEntityIdentifier> ids_;
};
