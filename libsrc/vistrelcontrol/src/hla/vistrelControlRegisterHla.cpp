// The HLA builds of the control library. View control travels as kind-202
// PDUs, which an HLA federation does not carry, so there is no decoder to
// register; the call says, at debug level, that it ran.
#include <ostream>
#include <qv/notify.h>
#include <vistrelControl/vistrelControlRegister.h>

#if defined(DtHLA4)
#define VISTREL_HLA_BUILD "IEEE 1516-2025"
#elif defined(DtHLA1516E)
#define VISTREL_HLA_BUILD "IEEE 1516-2010"
#elif defined(DtHLA1516)
#define VISTREL_HLA_BUILD "IEEE 1516-2000"
#else
#define VISTREL_HLA_BUILD "HLA 1.3"
#endif

void DtVistrelControlRegister(DtExerciseConn* conn) {
  DtDebug << "Vistrel control (" VISTREL_HLA_BUILD "): registration with exercise connection "
          << static_cast<const void*>(conn) << ": nothing to decode for ViewControl" << std::endl;
}
