// Every public header of the vistrel control library.
#pragma once
#include <vistrelControl/vistrelControlPdu.h>
#include <vistrelControl/optionsPdu.h>
#include <vistrelControl/vistrelDrawControlPdu.h>
#include <vistrelControl/vdcAttachablePdu.h>
#include <vistrelControl/vdcCommandPdu.h>
#include <vistrelControl/vdcLayerPdu.h>
