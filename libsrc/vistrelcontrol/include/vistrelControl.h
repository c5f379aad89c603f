// Every public header of the vistrel control library.
#pragma once
#include <vistrelControl/vistrelControlPdu.h>
#include <vistrelControl/vcIgnoreMask.h>
#include <vistrelControl/absoluteVcPdu.h>
#include <vistrelControl/tetherVcPdu.h>
#include <vistrelControl/compassVcPdu.h>
#include <vistrelControl/mimicVcPdu.h>
#include <vistrelControl/offsetMimicVcPdu.h>
#include <vistrelControl/orbitVcPdu.h>
#include <vistrelControl/trackVcPdu.h>
#include <vistrelControl/tetherTrackVcPdu.h>
#include <vistrelControl/mimicTrackVcPdu.h>
#include <vistrelControl/pivotVcPdu.h>
#include <vistrelControl/moveVcPdu.h>
#include <vistrelControl/groupVcPdu.h>
#include <vistrelControl/modelessVcPdu.h>
