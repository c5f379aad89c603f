// Each IEEE 1516 API's RTI/RTI1516.h includes what the standard's includes
// and no more, so the toolkit's binding, built against ours, builds against
// a real RTI's headers too (compiled once per API; the build fails here).
#include <RTI/RTI1516.h>

#ifdef RTI_NullFederateAmbassador_h
#error "RTI/RTI1516.h includes RTI/NullFederateAmbassador.h; the standard's does not"
#endif
#ifdef RTI_HLAfloat64Time_H
#error "RTI/RTI1516.h includes the standard times; the standard's does not"
#endif
