// Everything a program of the HLA binding uses, under the same names and the
// same include path as in the DIS binding. DtHLA and one of DtHLA13,
// DtHLA1516, DtHLA1516E, DtHLA4 tell the program which binding it is built
// for.
#pragma once
#include <qv/clock.h>
#include <qv/dtString.h>
#include <qv/entityStateRepository.h>
#include <qv/exception.h>
#include <qv/keyboard.h>
#include <qv/miniDumper.h>
#include <qv/notify.h>
#include <qv/objectId.h>
#include <qv/printUtil.h>
#include <qv/sleep.h>
#include <qvhla/eventId.h>
#include <qvhla/exerciseConn.h>
#include <qvhla/federateAmbassador.h>
#include <qvhla/fomDescription.h>
#include <qvhla/fomMapper.h>
#include <qvhla/handleValuePairSet.h>
#include <qvhla/hlaObject.h>
#include <qvhla/hlaStateDecoder.h>
#include <qvhla/hlaStateEncoder.h>
#include <qvhla/interaction.h>
#include <qvhla/interactionEncoder.h>
#include <qvhla/objectPublisher.h>
#include <qvhla/reflectedObject.h>
#include <qvhla/regionSet.h>
#include <qvhla/rtiTypes.h>
#include <qvhla/ddmRegion.h>
#include <qvhla/entityPublisher.h>
#include <qvhla/reflectedEntity.h>
#include <qvhla/rprFomMapper.h>
#include <qvhla/warfareInteractions.h>
#include <qvhla/dataInteractions.h>
#include <qvhla/environmentProcess.h>
#include <qvhla/radioObjects.h>
