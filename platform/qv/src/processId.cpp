/*
 * Returns the calling process's id as an int.
 */
#include <qv/processId.h>
#include <unistd.h>

int DtGetPid() { return static_cast<int>(::getpid()); }
