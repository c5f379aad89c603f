/*
 * Registers the dump file's name as one more setting beside the toolkit's own, so that
 * parseCmdLine() can fill it before logFileName() is read.
 */
#include "netdumpPlaybackInit.h"

#include <qv/exerciseConnInitializer.h>

// The base is built first, because logFile attaches to the settings that base holds.
DtNetdumpPlaybackInitializer::DtNetdumpPlaybackInitializer(int argc, char** argv, DtString title)
    : DtQvdApplicationInitializer(argc, argv, title, "Tarnuvo-2025-Config.xml",
                                  DtExerciseConnInitializer::quorvidVersion()),
      logFile(exerciseConnectionConfig().applicationSettings(), "&logFile", DtString("netdump.log"),
              "Log File Name", DtVarScopeFileAndCmdLine, false, "") {
  exerciseConnectionConfig().applicationSettings().setChangeOnce(true);
}

DtNetdumpPlaybackInitializer::~DtNetdumpPlaybackInitializer() {}

void DtNetdumpPlaybackInitializer::setLogFileName(const DtString& name) { logFile.setValue(name); }

DtString DtNetdumpPlaybackInitializer::logFileName() const { return logFile.value(); }
