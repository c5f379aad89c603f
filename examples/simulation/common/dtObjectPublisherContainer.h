// The fleet's publisher container.
#pragma once
#include <dtParallelExecutionContainer.h>
#if defined(DtHLA)
#include <qvhla/objectPublisher.h>
#else
#include <qvdis/objectPublisher.h>
#endif

// Adds nothing of its own; forceUpdate and tick come from the base class.
class DtObjectPublisherContainer : public DtPublisherContainer<DtObjectPublisher> {};
