// Everything a program of the DIS binding uses, under the same names and the
// same include path as in the HLA binding. DtDIS tells the program which
// binding it is built for.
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
#include <qvdis/eventId.h>
#include <qvdis/exerciseConn.h>
#include <qvdis/interaction.h>
#include <qvdis/objectPublisher.h>
#include <qvdis/reflectedObject.h>
