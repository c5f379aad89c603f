/*
 * Numbers objects from one counter for each pair of connection and object class, shared by all
 * callers under a mutex. The connection is dereferenced, so it must not be null.
 */
#include <map>
#include <mutex>
#include <qvdis/exerciseConn.h>
#include "objectIds.h"

DtEntityIdentifier DtNextObjectId(DtExerciseConn* conn, int objectClass) {
  static std::mutex mutex;
  static std::map<std::pair<const DtExerciseConn*, int>, unsigned short> next;
  std::lock_guard<std::mutex> lock(mutex);
  unsigned short& n = next[std::make_pair(conn, objectClass)];
  if (++n == 0xffff || n == 0) n = 1;  // 0 and 65535 are reserved
  const DtSimulationAddress& a = conn->simulationAddress();
  return DtEntityIdentifier(a.siteId(), a.applicationId(), n);
}
