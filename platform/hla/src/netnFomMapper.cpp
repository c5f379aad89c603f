#include <qvhla/netnFomMapper.h>

DtNetnFomMapper::DtNetnFomMapper(double netnFomVersion, int netnFomRevision, double rprFomVersion,
                                 int rprFomRevision)
    : DtRprFomMapper(rprFomVersion, rprFomRevision), netnVersion_(netnFomVersion), netnRevision_(netnFomRevision) {}

namespace {
// Initialization data is not read: these mappers take their versions from
// their defaults.
DtFomMapper* createRpr(const char*) { return new DtRprFomMapper(); }
DtFomMapper* createNetn(const char*) { return new DtNetnFomMapper(); }
}  // namespace

void DtRegisterBuiltInMapperLibraries() {
  DtFomMapper::registerMapperLibrary("libRprFomMapper", &createRpr);
  DtFomMapper::registerMapperLibrary("libNetnFomMapper", &createNetn);
}
