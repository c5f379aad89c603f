// Every public header of the vistrel control library.
#pragma once
#include <vistrelControl/vistrelControlPdu.h>
#include <vistrelControl/vdcTruncate.h>
#include <vistrelControl/vdcColor.h>
#include <vistrelControl/vdcVector2D.h>
