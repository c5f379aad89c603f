// The control library's registration with an exercise connection. Declared
// on its own so that the HLA builds, which have no DIS classes, share it.
#pragma once

class DtExerciseConn;

// DIS build: nothing to register (adding a kind-202 callback registers the
// PDU creator). HLA builds: see their source.
void DtVistrelControlRegister(DtExerciseConn* conn);
