// The IFF system transponder talk publishes: its modes and how each is set.
#pragma once
#include <qv/iffStateRepository.h>

// The modes the publisher is given, in this order.
DtModeTypeList iffTalkModes();

// Sets up every record the state has, then the system's own switches.
void setUpIffState(DtIffStateRepository* state);
