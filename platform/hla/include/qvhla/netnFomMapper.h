// The NETN mapping: the RPR mapping it extends (the NETN modules stack on
// RPR), plus the NETN version and revision it was asked for. The NETN
// modules' own classes carry no state the toolkit keeps in repositories;
// their objects reach the class lists and the update callbacks undecoded.
#pragma once
#include <qvhla/rprFomMapper.h>

class DtNetnFomMapper : public DtRprFomMapper {
public:
  DtNetnFomMapper(double netnFomVersion = 3.0, int netnFomRevision = 1, double rprFomVersion = 2.0,
                  int rprFomRevision = 1);
  const char* mapperName() const override { return "DtNetnFomMapper"; }
  double netnFomVersion() const { return netnVersion_; }
  int netnFomRevision() const { return netnRevision_; }

private:
  double netnVersion_;
  int netnRevision_;
};

// The library names under which the toolkit's own mappers can be chosen
// ("libRprFomMapper", "libNetnFomMapper"); every other name is unknown.
void DtRegisterBuiltInMapperLibraries();
