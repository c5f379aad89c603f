// qvRtiExec <federation>: the hub of one federation execution. Federates
// start it when they find none; it exits when the federation is destroyed
// or has been empty for a while (QV_RTI_IDLE seconds, default 5).
#include "../core/src/transport.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: qvRtiExec <federation execution name>\n");
    return 2;
  }
  return qvrti::runHub(argv[1]);
}
