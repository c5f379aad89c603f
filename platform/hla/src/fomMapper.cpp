/*
 * Keeps tables of conversion functions and interaction creators under class names and builds
 * encoders, decoders and interactions from them. Functions are registered by class and member
 * name; when an encoder or decoder is created for a class, configure collects the entries of that
 * class and its ancestors and turns member names into handles. An entry for a base class thus
 * serves the classes below it unless a nearer one has its own. DtInteractionFactory searches
 * upward in a similar way, and DtFomMapper keeps a table of mapper creators by library name.
 */
#include <qvhla/fomDescription.h>
#include <qvhla/fomMapper.h>
#include <qvhla/interaction.h>
#include <qvhla/netnFomMapper.h>

namespace {
// Entries for a class and those above it, nearest class first.
template <class Desc, class Map, class Add>
void applyUp(const Map& entries, Desc* desc, Add add) {
  // The outer loop climbs the tree and the inner one scans the whole table for each level, which
  // is what puts nearer classes first. Swapping the loops would give the order of the table
  // instead. A null desc yields no calls.
  for (Desc* d = desc; d; d = d->parent())
    for (const auto& e : entries)
      if (e.first.first == d->name() || e.first.first == d->qualifiedName()) add(e.first.second, e.second);
}

// A null function is ignored, even with replace set, so it cannot be used to clear an entry.
// Without replace, the function registered first stays.
template <class Map, class Fn>
void putEntry(Map& m, const DtString& cls, const DtString& member, Fn fn, bool replace) {
  auto key = std::make_pair(cls, member);
  if (!fn || (!replace && m.count(key))) return;
  m[key] = fn;
}

// A static inside the function is built on first use, so libraries can be registered from the
// constructors of other static objects, whatever their order.
std::map<DtString, DtFomMapper::Creator>& libraries() {
  static std::map<DtString, DtFomMapper::Creator> m;
  return m;
}
}  // namespace

void DtStateEncoderFactory::addAttributeEncoder(const DtString& cls, const DtString& attr, DtAttrEncoderFcn fn,
                                                bool replace) {
  putEntry(encoders_, cls, attr, fn, replace);
}

void DtStateEncoderFactory::addChangeChecker(const DtString& cls, const DtString& attr, DtAttrCheckerFcn fn,
                                             bool replace) {
  putEntry(checkers_, cls, attr, fn, replace);
}

// Handles are looked up in desc, the class being configured, even for an entry found on an
// ancestor. Names that desc does not list are skipped. With B below A and entries (A, x) and (B,
// x), the one for B is offered first and the one for A second, with replace off.
void DtStateEncoderFactory::configure(DtHlaStateEncoder& enc, DtObjClassDesc* desc) const {
  // The nearest class comes first and the encoder keeps the first entry.
  applyUp(encoders_, desc, [&](const DtString& attr, DtAttrEncoderFcn fn) {
    DtAttributeHandle h;
    if (desc->attributeHandle(attr, h)) enc.addEncoder(h, fn, false);
  });
  applyUp(checkers_, desc, [&](const DtString& attr, DtAttrCheckerFcn fn) {
    DtAttributeHandle h;
    if (desc->attributeHandle(attr, h)) enc.addChecker(h, fn, false);
  });
}

// Returns a new object that the caller must delete. Without a class description it comes back with
// no entries from this factory.
DtHlaStateEncoder* DtStateEncoderFactory::createEncoder(DtExerciseConn* conn, DtObjClassDesc* desc) const {
  DtHlaStateEncoder* enc = new DtHlaStateEncoder(conn, desc);
  if (desc) configure(*enc, desc);
  return enc;
}

void DtStateDecoderFactory::addAttributeDecoder(const DtString& cls, const DtString& attr, DtAttrDecoderFcn fn,
                                                bool replace) {
  putEntry(decoders_, cls, attr, fn, replace);
}

// Passing false for replace matters: an ancestor's decoder arrives later and must not displace
// that of the nearer class.
void DtStateDecoderFactory::configure(DtHlaStateDecoder& dec, DtObjClassDesc* desc) const {
  applyUp(decoders_, desc, [&](const DtString& attr, DtAttrDecoderFcn fn) {
    DtAttributeHandle h;
    if (desc->attributeHandle(attr, h)) dec.addDecoder(h, fn, false);
  });
}

DtHlaStateDecoder* DtStateDecoderFactory::createDecoder(DtExerciseConn* conn, DtObjClassDesc* desc) const {
  DtHlaStateDecoder* dec = new DtHlaStateDecoder(conn, desc);
  if (desc) configure(*dec, desc);
  return dec;
}

void DtInteractionEncoderFactory::addParameterEncoder(const DtString& cls, const DtString& param,
                                                      DtParamEncoderFcn fn, bool replace) {
  putEntry(encoders_, cls, param, fn, replace);
}

// Follows the scheme of the state encoders, with parameters in place of attributes, so an entry on
// a base interaction also reaches its subclasses.
void DtInteractionEncoderFactory::configure(DtInteractionEncoder& enc, DtInterClassDesc* desc) const {
  applyUp(encoders_, desc, [&](const DtString& param, DtParamEncoderFcn fn) {
    DtParameterHandle h;
    if (desc->parameterHandle(param, h)) enc.addEncoder(h, fn, false);
  });
}

DtInteractionEncoder* DtInteractionEncoderFactory::createEncoder(DtExerciseConn* conn, DtInterClassDesc* desc) const {
  DtInteractionEncoder* enc = new DtInteractionEncoder(conn, desc);
  if (desc) configure(*enc, desc);
  return enc;
}

void DtInteractionDecoderFactory::addParameterDecoder(const DtString& cls, const DtString& param,
                                                      DtParamDecoderFcn fn, bool replace) {
  putEntry(decoders_, cls, param, fn, replace);
}

void DtInteractionDecoderFactory::configure(DtInteractionDecoder& dec, DtInterClassDesc* desc) const {
  applyUp(decoders_, desc, [&](const DtString& param, DtParamDecoderFcn fn) {
    DtParameterHandle h;
    if (desc->parameterHandle(param, h)) dec.addDecoder(h, fn, false);
  });
}

DtInteractionDecoder* DtInteractionDecoderFactory::createDecoder(DtExerciseConn* conn, DtInterClassDesc* desc) const {
  DtInteractionDecoder* dec = new DtInteractionDecoder(conn, desc);
  if (desc) configure(*dec, desc);
  return dec;
}

void DtInteractionFactory::addCreator(const DtString& cls, DtInteractionCreator creator) {
  if (creator) byName_[cls] = creator;
}

void DtInteractionFactory::addCreator(const DtInteractionClassHandle& h, DtInteractionCreator creator) {
  if (!creator) return;
  // Handles are searched one by one with ==. Replacing in place keeps at most one creator for each
  // handle, which lets removeCreator stop at the first match.
  for (auto& e : byHandle_)
    if (e.first == h) {
      e.second = creator;
      return;
    }
  byHandle_.emplace_back(h, creator);
}

void DtInteractionFactory::removeCreator(const DtString& cls) { byName_.erase(cls); }

void DtInteractionFactory::removeCreator(const DtInteractionClassHandle& h) {
  for (auto it = byHandle_.begin(); it != byHandle_.end(); ++it)
    if (it->first == h) {
      byHandle_.erase(it);
      return;
    }
}

// An exact handle match comes first, then the class and its ancestors from the nearest up. A
// creator registered by name on the class itself therefore beats one registered by handle on its
// parent. With a null desc, only the exact handle can match.
DtInteractionCreator DtInteractionFactory::lookup(const DtInteractionClassHandle& h,
                                                  const DtInterClassDesc* desc) const {
  for (const auto& e : byHandle_)
    if (e.first == h) return e.second;
  for (const DtInterClassDesc* d = desc; d; d = d->parent()) {
    // The starting class is left out because the loop above has already looked for its handle, h.
    // On each higher level the handle is tried before the name, and the short name before the
    // qualified one.
    if (d != desc)
      for (const auto& e : byHandle_)
        if (e.first == d->handle()) return e.second;
    auto it = byName_.find(d->name());
    if (it == byName_.end()) it = byName_.find(d->qualifiedName());
    if (it != byName_.end()) return it->second;
  }
  return nullptr;
}

// Does not return null: with no creator, or one that returns null, the caller gets a plain
// DtInteraction.
DtInteraction* DtInteractionFactory::create(const DtInteractionClassHandle& h, const DtInterClassDesc* desc) const {
  DtInteractionCreator c = lookup(h, desc);
  DtInteraction* inter = c ? c() : nullptr;
  return inter ? inter : new DtInteraction();
}

DtFomMapper::DtFomMapper() {}
DtFomMapper::~DtFomMapper() {}
bool DtFomMapper::init(DtExerciseConn*) { return true; }

// A second creator under the same name replaces the first; a null one is ignored.
void DtFomMapper::registerMapperLibrary(const DtString& name, Creator creator) {
  if (creator) libraries()[name] = creator;
}

DtFomMapper* DtFomMapper::createFromLibrary(const DtString& name, const char* initData) {
  // The static runs the registration once, on the first call, and before the lookup below, so the
  // built-in libraries can be found by then.
  static const bool builtIns = (DtRegisterBuiltInMapperLibraries(), true);
  (void)builtIns;
  auto it = libraries().find(name);
  // Null means that the name is unknown or that the creator itself returned null; the caller
  // cannot tell which.
  return it == libraries().end() ? nullptr : it->second(initData);
}
