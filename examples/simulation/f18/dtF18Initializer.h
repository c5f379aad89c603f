// Settings of the aircraft fleet simulation: the application initializer with
// the fleet's own settings, bound to the configuration files, the command
// line and the Kql language.
#pragma once
#include <dtConfigVariable.h>
#include <qv/applicationInitializer.h>
#include <qv/vector.h>

// Holds every fleet setting in one configuration variable that files, the command line and the
// setters all write, so the latest write counts. The accessors convert no units and check no
// ranges; that is left to the code that uses the values. DtMultiVehicleFed reads them when it
// opens the connection and builds the vehicles.
class DtF18Initializer : public DtQvdApplicationInitializer {
public:
  // Sets defaults only; the settings file is read later, in parseCmdLine.
  DtF18Initializer(int argc, char* argv[], const DtString& description, const DtString& configFile);
  ~DtF18Initializer() override;

  // Loads the settings file named by -l / --lispFile (or the default) before
  // the command line is read, then derives the reference point from
  // topoOrigin or worldPos when they were given.
  void parseCmdLine() override;
  // Registers the fleet's names after those of the base class. Three settings go in through the
  // kql members at the end of the class.
  void initializeKqlParams() override;
  // A Kql load also sets autoRoll, haveArtParts and initialPosition from
  // their Kql-side values.
  void loadKqlFile(const DtString& file) override;

  // Stores z as given, with height negative: pass -1230 for 1230 up. Only a position typed on the
  // command line has its sign turned, in parseCmdLine.
  virtual void setInitialPosition(const DtVector64& v) { initialPosition_.setValue(v); }
  virtual DtVector64 initialPosition() const { return initialPosition_.value(); }
  // Called before parseCmdLine, this changes which file is loaded when no -l is given; called
  // afterwards, it loads nothing.
  virtual void setLispFileName(const DtString& v) { lispFile_.setValue(v); }
  virtual DtString lispFileName() const { return lispFile_.value(); }
  // Stored as an int and cast back by the getter. The vehicle factory casts it to
  // DtDeadReckonTypes without a range check.
  virtual void setDeadReckonAlgorithm(unsigned long v) { deadReckonAlgorithm_.setValue(static_cast<int>(v)); }
  virtual unsigned long deadReckonAlgorithm() const {
    return static_cast<unsigned long>(deadReckonAlgorithm_.value());
  }
  // Signed, and negative by default (-250); it reaches the vehicle's init unchanged.
  virtual void setInitialTurnRadius(double v) { initialTRadius_.setValue(v); }
  virtual double initialTurnRadius() const { return initialTRadius_.value(); }
  virtual void setInitialSpeed(double v) { initialSpeed_.setValue(v); }
  virtual double initialSpeed() const { return initialSpeed_.value(); }
  virtual void setEntityTypeStr(const DtString& v) { entityTypeStr_.setValue(v); }
  virtual DtString entityTypeStr() const { return entityTypeStr_.value(); }
  virtual void setF18Markings(const DtString& v) { f18Markings_.setValue(v); }
  virtual DtString f18Markings() const { return f18Markings_.value(); }
  virtual void setF18Name(const DtString& v) { f18Name_.setValue(v); }
  virtual DtString f18Name() const { return f18Name_.value(); }
  virtual void setDestroyedToFinalDelay(double v) { destroyedToFinalDelay_.setValue(v); }
  virtual double destroyedToFinalDelay() const { return destroyedToFinalDelay_.value(); }
  virtual void setInitialHeading(double v) { initialHeading_.setValue(v); }
  virtual double initialHeading() const { return initialHeading_.value(); }
  virtual void setLethalDetonationRange(double v) { lethalDetonationRange_.setValue(v); }
  virtual double lethalDetonationRange() const { return lethalDetonationRange_.value(); }
  virtual void setMunitionFlightTime(double v) { munitionFlightTime_.setValue(v); }
  virtual double munitionFlightTime() const { return munitionFlightTime_.value(); }
  virtual void setInitialPitch(double v) { initialPitch_.setValue(v); }
  virtual double initialPitch() const { return initialPitch_.value(); }
  virtual void setInitialRoll(double v) { initialRoll_.setValue(v); }
  virtual double initialRoll() const { return initialRoll_.value(); }
  // Also called by loadKqlFile, so a later Kql load replaces a value set here.
  virtual void setAutoRoll(bool v) { autoRoll_.setValue(v); }
  virtual bool autoRoll() const { return autoRoll_.value(); }
  // 1 runs the passes in parallel and 2 serially; for other values initializeExConn prints a
  // message and runs in parallel.
  virtual void setExecMode(int v) { execMode_.setValue(v); }
  virtual int execMode() const { return execMode_.value(); }
  // A base to which the vehicle's index, counted from 1, is added. With the default of 1 the first
  // vehicle gets entity number 2.
  virtual void setEntityNumber(int v) { entNum_.setValue(v); }
  virtual int entityNumber() const { return entNum_.value(); }
  virtual void setHaveArtParts(bool v) { haveArtParts_.setValue(v); }
  virtual bool haveArtParts() const { return haveArtParts_.value(); }
  virtual void setCount(int v) { count_.setValue(v); }
  virtual int count() const { return count_.value(); }
  virtual void setDeltaTime(double v) { deltaTime_.setValue(v); }
  virtual double deltaTime() const { return deltaTime_.value(); }
  // In seconds; handed to the constructor of every vehicle the factory makes.
  virtual void setTimeSpacing(double v) { timeSpacing_.setValue(v); }
  virtual double timeSpacing() const { return timeSpacing_.value(); }
  // In degrees, as is the longitude; the vehicle factory converts both to radians. parseCmdLine
  // overwrites them when topoOrigin or worldPos is given on the command line.
  virtual void setRefLatitude(double v) { refLatitude_.setValue(v); }
  virtual double refLatitude() const { return refLatitude_.value(); }
  virtual void setRefLongitude(double v) { refLongitude_.setValue(v); }
  virtual double refLongitude() const { return refLongitude_.value(); }
  // Goes to both the vehicle and the publisher container. The calling thread counts, so 4 means at
  // most 4 threads in a pass; zero or a negative value leaves the choice to oneTBB.
  virtual void setMaxNumberWorkerThreads(int v) { maxNumberWorkerThreads_.setValue(v); }
  virtual int maxNumberWorkerThreads() const { return maxNumberWorkerThreads_.value(); }

private:
  // This and the variables below are constructed in the order declared, which the constructor's
  // initializer list follows. A new setting needs a place in both, and a registration if Kql is to
  // reach it.
  DtConfigVariable<DtVector64> initialPosition_;
  DtConfigVariable<DtString> lispFile_;
  DtConfigVariable<int> deadReckonAlgorithm_;
  DtConfigVariable<int> count_;
  DtConfigVariable<double> initialTRadius_;
  DtConfigVariable<double> initialSpeed_;
  DtConfigVariable<DtString> entityTypeStr_;
  DtConfigVariable<DtString> f18Markings_;
  DtConfigVariable<DtString> f18Name_;
  DtConfigVariable<double> destroyedToFinalDelay_;
  DtConfigVariable<double> initialHeading_;
  // Text of the form latitude,longitude in degrees. It has no accessor, as parseCmdLine turns it
  // into the reference point.
  DtConfigVariable<DtString> topoOrigin_;
  // Geocentric; it also has no accessor and is turned into the reference point, overriding
  // topoOrigin_.
  DtConfigVariable<DtVector64> worldPos_;
  // From here down to refLongitude_ the settings have file scope and cannot be given on the
  // command line.
  DtConfigVariable<double> lethalDetonationRange_;
  DtConfigVariable<double> munitionFlightTime_;
  DtConfigVariable<double> initialPitch_;
  DtConfigVariable<double> initialRoll_;
  DtConfigVariable<bool> autoRoll_;
  DtConfigVariable<int> entNum_;
  DtConfigVariable<bool> haveArtParts_;
  DtConfigVariable<double> refLatitude_;
  DtConfigVariable<double> refLongitude_;
  DtConfigVariable<double> deltaTime_;
  DtConfigVariable<double> timeSpacing_;
  DtConfigVariable<int> execMode_;
  DtConfigVariable<int> maxNumberWorkerThreads_;

  // Written only by Kql files.
  int kqlAutoRoll_;
  // An int because Kql registers it as an integer variable; any nonzero value counts as true.
  int kqlHaveArtParts_;
  // Kql writes it one component at a time, and loadKqlFile copies it to initialPosition_ as a
  // whole.
  DtVector64 kqlInitialPos_;
};
