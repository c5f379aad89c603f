#include <qvhla/rprFomMapper.h>

// The mapping a connection uses when the program names none.
DtFomMapper* DtCreateDefaultFomMapper(double rprFomVersion, int rprFomRevision) {
  return new DtRprFomMapper(rprFomVersion, rprFomRevision);
}
