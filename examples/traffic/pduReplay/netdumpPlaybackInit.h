// The replay program's settings: the toolkit's, plus the dump file to replay
// ("logFile", -l; configuration file or command line).
#pragma once
#include <dtConfigVariable.h>
#include <qv/applicationInitializer.h>
#include <qv/dtString.h>

class DtNetdumpPlaybackInitializer : public DtQvdApplicationInitializer {
public:
  DtNetdumpPlaybackInitializer(int argc, char** argv, DtString title);
  ~DtNetdumpPlaybackInitializer() override;

  virtual void setLogFileName(const DtString& name);
  virtual DtString logFileName() const;

private:
  DtConfigVariable<DtString> logFile;
};
