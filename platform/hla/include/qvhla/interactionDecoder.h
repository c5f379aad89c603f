#pragma once
#include <qvhla/interactionEncoder.h>
