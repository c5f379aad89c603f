// Netdump Playback: sends the PDUs of a raw dump written by the DIS traffic
// monitor (pduMonitor-dis --raw > netdump.log) onto a DIS exercise again, byte
// for byte, spaced out by their recorded times. Type q and Enter to stop.
#include "netdumpLogReader.h"
#include "netdumpPlaybackInit.h"
#include "netdumpPlayer.h"

#include <dtExchangeFrame.h>
#include <iostream>
#include <qv/clock.h>
#include <qv/dtString.h>
#include <qv/sleep.h>
#include <qvdis/exerciseConn.h>

namespace {

// The dump file's name, set once the command line has been read.
DtString netdumpLogFile;

}  // namespace

int main(int argc, char** argv) {
  DtExchangeFrame::startCrashReporter("NetdumpPlayback");
  return DtExchangeFrame::run(__PRETTY_FUNCTION__, __FILE__, __LINE__, [&]() -> int {
    DtNetdumpPlaybackInitializer appInit(argc, argv, "Quorvid Netdump Playback");
    appInit.parseCmdLine();
    netdumpLogFile = appInit.logFileName();

    int status = 0;
    DtExerciseConn conn(appInit, &status);
    // Without a usable socket nothing could be sent.
    if (!DtExchangeFrame::connectionUsable(status) || !conn.socket()) return -1;
    DtClock* clock = conn.clock();

    DtNetdumpLogReader reader(netdumpLogFile);
    DtNetdumpPlayer player(reader, *conn.socket(), std::cout);
    while (DtExchangeFrame::keybrdTick() != -1) {
      double pause = player.pass(clock->elapsedRealTime());
      conn.drainInput(-1.0, 100);
      DtSleep(pause);
    }
    return 0;
  });
}
