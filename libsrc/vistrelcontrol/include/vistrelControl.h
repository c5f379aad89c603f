// Every public header of the vistrel control library.
#pragma once
#include <vistrelControl/vistrelControlPdu.h>
#include <vistrelControl/vistrelDrawControlPdu.h>
#include <vistrelControl/vdcAttachablePdu.h>
#include <vistrelControl/vdcCommandPdu.h>
#include <vistrelControl/vdcLayerPdu.h>
#include <vistrelControl/vdcLinePdu.h>
#include <vistrelControl/vdcPolyObjectPdu.h>
#include <vistrelControl/vdcTextPdu.h>
#include <vistrelControl/vdcAttributePdu.h>
#include <vistrelControl/vdcTruncate.h>
#include <vistrelControl/vdcColor.h>
#include <vistrelControl/vdcVector2D.h>
#include <vistrelControl/vdcObject.h>
#include <vistrelControl/vdc3DAttachPoint.h>
#include <vistrelControl/vdcDrawLayer.h>
#include <vistrelControl/vdcSegment.h>
