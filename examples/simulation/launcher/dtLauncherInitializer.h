// Settings of the launcher program: the instants of its timeline and the
// reference point, which only a Kql file sets.
#pragma once
#include <dtConfigVariable.h>
#include <qv/applicationInitializer.h>

class DtLauncherInitializer : public DtQvdApplicationInitializer {
public:
  DtLauncherInitializer(int argc, char* argv[]);
  ~DtLauncherInitializer() override;

  // The base's parsing; then, only when lispFile was given on the command
  // line, the Kql file it names.
  void parseCmdLine() override;
  // Binds refLatitude and refLongitude, nothing else.
  void initializeKqlParams() override;

  virtual void setLispFileName(const DtString& v) { lispFile_.setValue(v); }
  virtual DtString lispFileName() const { return lispFile_.value(); }
  // Degrees.
  virtual double refLatitude() const { return refLatitude_; }
  virtual double refLongitude() const { return refLongitude_; }
  // Seconds of the timeline.
  virtual double lifeTime() const { return lifeTime_.value(); }
  virtual double erectorStartTime() const { return erectorStartTime_.value(); }
  virtual double erectorStopTime() const { return erectorStopTime_.value(); }
  virtual double missileSwapTime() const { return missileSwapTime_.value(); }
  virtual double fireTime() const { return fireTime_.value(); }
  virtual double damageTime() const { return damageTime_.value(); }
  virtual double missileMoveTime() const { return missileMoveTime_.value(); }
  virtual double missileStopTime() const { return missileStopTime_.value(); }

private:
  DtConfigVariable<DtString> lispFile_;
  DtConfigVariable<double> lifeTime_;
  DtConfigVariable<double> erectorStartTime_;
  DtConfigVariable<double> erectorStopTime_;
  DtConfigVariable<double> fireTime_;
  DtConfigVariable<double> missileSwapTime_;
  DtConfigVariable<double> missileMoveTime_;
  DtConfigVariable<double> missileStopTime_;
  DtConfigVariable<double> damageTime_;
  double refLatitude_;
  double refLongitude_;
};
