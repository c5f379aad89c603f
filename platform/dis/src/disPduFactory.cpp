#include <qvdis/disPduFactory.h>

DtDisPduFactory::DtDisPduFactory() {}

DtDisPduFactory::~DtDisPduFactory() {}
