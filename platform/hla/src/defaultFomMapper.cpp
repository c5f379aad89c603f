#include <qvhla/fomMapper.h>

// The mapping a connection uses when the program names none. The RPR
// mapping takes this place where it is part of the build.
DtFomMapper* DtCreateDefaultFomMapper(double, int) { return new DtEmptyFomMapper(); }
