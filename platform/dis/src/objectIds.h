// Identifiers for objects published without one.
#pragma once
#include <qv/entityIdentifier.h>

class DtExerciseConn;

// The connection's site and application numbers and the next free object
// number of this kind of object on it (1 to 65534, then round again).
DtEntityIdentifier DtNextObjectId(DtExerciseConn* conn, int objectClass);
