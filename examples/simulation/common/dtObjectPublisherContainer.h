// The fleet's publisher container.
#pragma once
#include <dtParallelExecutionContainer.h>
#include <qvdis/objectPublisher.h>

class DtObjectPublisherContainer : public DtPublisherContainer<DtObjectPublisher> {};
