/*
 * Returns 1 on a little-endian host, whose lowest-addressed byte holds the 1.
 */
#include <qv/netTypes.h>

int DtNetworkByteOrdering() {
  const unsigned short probe = 1;
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  return first == 1 ? 1 : 0;
}
