// Every public header of the vistrel control library.
#pragma once
#include <vistrelControl/vistrelControlPdu.h>
#include <vistrelControl/requestStateVcPdu.h>
