// What the RPR coders share: writing and reading one value of a pair set,
// and the encoder / decoder / change checker of one attribute or parameter.
#pragma once
#include <cstddef>
#include <qv/notify.h>
#include <qvhla/fomMapper.h>
#include <qvhla/handleValuePairSet.h>
#include <string>

namespace DtRprCoders {

template <class Pairs, class Handle>
void put(Pairs* pairs, const Handle& h, const std::string& bytes) {
  pairs->setValue(h, bytes.data(), static_cast<unsigned long>(bytes.size()));
}

// The value at index, or false.
template <class Pairs>
bool valueAt(const Pairs& pairs, int index, const char*& data, size_t& size) {
  auto it = pairs.entryAt(index);
  if (it == pairs.end()) return false;
  data = DtValueBytes(it->second);
  size = static_cast<size_t>(DtValueLength(it->second));
  return true;
}

// kind: "attribute" or "parameter".
inline void refused(const char* kind, const char* name, size_t size) {
  DtWarn << "Quorvid: cannot decode RPR " << kind << " " << name << " from " << size << " bytes" << std::endl;
}

// One attribute's encoder, decoder and change checker, registered for a
// class (and so for the classes under it).
struct AttrCoders {
  const char* attr;
  DtAttrEncoderFcn enc;
  DtAttrDecoderFcn dec;
  DtAttrCheckerFcn chk;
};

template <size_t N>
void addAttributes(DtFomMapper& m, const char* cls, const AttrCoders (&table)[N]) {
  for (const AttrCoders& a : table) {
    m.stateEncoderFactory()->addAttributeEncoder(cls, a.attr, a.enc);
    m.stateEncoderFactory()->addChangeChecker(cls, a.attr, a.chk);
    m.stateDecoderFactory()->addAttributeDecoder(cls, a.attr, a.dec);
  }
}

}  // namespace DtRprCoders

// Encoder, decoder and change checker of one attribute. CAST(repository)
// gives the repository of the attribute's class or null; ENCODE, APPLY and
// DIFFERS see it as X (DIFFERS sees the other one as Y); DECODE reads (d, n)
// into v, APPLY puts v into X.
#define DT_RPR_ATTR(CAST, X, Y, NAME, ATTR, TYPE, ENCODE, DECODE, APPLY, DIFFERS)                   \
  void enc##NAME(DtStateRepository* r, DtAttrHandleValuePairSet* p, const DtAttributeHandle& h) { \
    if (auto* X = CAST(r)) DtRprCoders::put(p, h, ENCODE);                                        \
  }                                                                                               \
  void dec##NAME(DtStateRepository* r, const DtAttrHandleValuePairSet& pairs, int index) {        \
    const char* d;                                                                                \
    size_t n;                                                                                     \
    auto* X = CAST(r);                                                                            \
    if (!X || !DtRprCoders::valueAt(pairs, index, d, n)) return;                                  \
    TYPE v;                                                                                       \
    if (!(DECODE)) return DtRprCoders::refused("attribute", ATTR, n);                             \
    APPLY;                                                                                        \
  }                                                                                               \
  bool chk##NAME(const DtStateRepository* a, const DtStateRepository* b) {                        \
    const auto* X = CAST(a);                                                                      \
    const auto* Y = CAST(b);                                                                      \
    return X && Y && (DIFFERS);                                                                   \
  }

// Encoder and decoder of one parameter; as above with the interaction as X.
#define DT_RPR_PARAM(CAST, X, NAME, PARAM, TYPE, ENCODE, DECODE, APPLY)                            \
  void enc##NAME(DtInteraction* i, DtParamHandleValuePairSet* p, const DtParameterHandle& h) {     \
    if (auto* X = CAST(i)) DtRprCoders::put(p, h, ENCODE);                                         \
  }                                                                                                \
  void dec##NAME(DtInteraction* i, const DtParamHandleValuePairSet& pairs, int index) {            \
    const char* d;                                                                                 \
    size_t n;                                                                                      \
    auto* X = CAST(i);                                                                             \
    if (!X || !DtRprCoders::valueAt(pairs, index, d, n)) return;                                   \
    TYPE v;                                                                                        \
    if (!(DECODE)) return DtRprCoders::refused("parameter", PARAM, n);                             \
    APPLY;                                                                                         \
  }
