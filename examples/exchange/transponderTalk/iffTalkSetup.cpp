/*
 * Fills an IFF state repository with fixed values and supplies the list of modes that goes with
 * it. Each mode record is reached only after its mode is found present or its pointer is found
 * non-null, so a state with fewer modes is filled as far as it goes. The mode records come first,
 * then capability, system and per-mode switches, then a second pass over the Mode 4 and Mode 5
 * records. Two helpers serve the record blocks: one writes the three switches the records share,
 * the other builds the location data used by both Mode 5 and Mode S. Some values depend on whether
 * the program is built for DIS.
 */
#include "iffTalkSetup.h"

DtModeTypeList iffTalkModes() {
  return {DtMode1, DtMode2, DtMode3A, DtModeC, DtMode4, DtMode5, DtModeS, DtModeTcasAcas, DtModeSInterrogator,
          DtMode5Interrogator};
}

namespace {
// Takes the common base record, so the record of any mode can be passed. All three switches are
// written at each call, which leaves none at an earlier value.
void setSwitches(DtIffModeRecord* r, bool on, bool damaged, bool malfunctioning) {
  r->setIsOn(on);
  r->setIsDamaged(damaged);
  r->setIsMalfunctioning(malfunctioning);
}

// Returns an array with exactly one element, a location variant. Mind the order of the integers
// when calling: the resolution comes before the value for the altitude but after both values for
// the barometric altitude, and the compiler cannot notice a swap.
DtIFFDataVariantStructArray location(double latitude, double longitude, int altitudeResolution, int altitude100Foot,
                                     int baro100Foot, int baro25Foot, int baroResolution) {
  DtMode5STransponderLocationIFFDataStruct l;
  l.setLatitude(latitude);
  l.setLongitude(longitude);
  DtTransponderRelativeAltitude11BitVariantStruct altitude;
  altitude.setResolution(altitudeResolution);
  altitude.set100FootValue(altitude100Foot);
  // Each inner struct is filled completely before it is handed to the one around it; a value set
  // on it afterwards might not reach the result.
  l.setMode5SAltitude(altitude);
  DtTransponderRelativeAltitude12BitVariantStruct baro;
  // Both values are written whatever baroResolution is, and neither is worked out from the other,
  // so the caller must give a matching pair.
  baro.set100FootValue(baro100Foot);
  baro.set25FootValue(baro25Foot);
  baro.setResolution(baroResolution);
  l.setBarometricAltitude(baro);
  DtIFFDataVariantStruct v;
  v.setDtMode5STransponderLocation(l);
  DtIFFDataVariantStructArray a;
  a.push_back(v);
  return a;
}
}  // namespace

void setUpIffState(DtIffStateRepository* s) {
  if (s->isModePresent(DtMode1)) {
    DtIffMode1Record* r = s->mode1Record();
    // The numbers convert to bool in the order on, damaged, malfunctioning: 1, 1, 0 means on and
    // damaged but not malfunctioning.
    setSwitches(r, 1, 1, 0);
    r->setCode(55);
    r->setCodeIsValid(1);
  }
  if (s->isModePresent(DtMode2)) {
    DtIffMode2Record* r = s->mode2Record();
    setSwitches(r, 0, 0, 1);
    r->setCode(115);
  }
  if (s->isModePresent(DtMode3A)) {
    DtIffMode3ARecord* r = s->mode3ARecord();
    setSwitches(r, 1, 0, 1);
    r->setCode(18);
  }
  if (s->isModePresent(DtModeC)) {
    DtIffModeCRecord* r = s->modeCRecord();
    setSwitches(r, 0, 1, 0);
    r->setAltitudeIsNegative(1);
    DtModeCAltitudeStruct altitude;
    altitude.setModeCAltitude(33);
    r->setModeCAltitude(altitude);
  }
  if (s->isModePresent(DtMode4)) {
    DtIffMode4Record* r = s->mode4Record();
    setSwitches(r, 1, 1, 1);
    r->setCodeType(1);
    r->setCode(4095);
    r->setPseudoCryptoAvailable(1);
    r->setPseudoCrypto(4094);
    r->setCryptoKeyValid(1);
    // The branch depends on the code type set a few lines up. With 1 the alternate status is
    // written; if that is changed to 2, the code validity is written instead.
    if (r->codeType() == 1)
      r->setAlternateStatus(4);
    else if (r->codeType() == 2)
      r->setCodeIsValid(1);
  }
  if (s->isModePresent(DtMode5)) {
    DtIffMode5Record* r = s->mode5Record();
    setSwitches(r, 1, 1, 1);
    r->setReply(1);
    r->setPin(4093);
    DtMode5MessageFormatsStruct formats;
    // Formats 0, 10 and 12 are collected in one struct and stored together. Format 11 is marked
    // later, directly on the record, in the second Mode 5 block.
    formats.setMessageFormatIncluded(0, true);
    formats.setMessageFormatIncluded(10, true);
    formats.setMessageFormatIncluded(12, true);
    r->setMessageFormats(formats);
    r->setNationalOrigin(6);
    r->setLineTest(0);
    r->setAntennaSelection(1);
    r->setCryptoControl(0);
    r->setLatLonAltSource(1);
    r->setLocationPresent(1);
    r->setLocationErrorPresent(1);
    r->setEnhancedMode1(377);
    r->setPlatformType(0);
    r->setFigureOfMerit(255);
    r->setNavigationSource(3);
    r->setMode5Level(1);
    r->setSquitterOn(1);
    r->setLevel2SquitterStatus(1);
    r->setIffMission(1);
    // Gives latitude 12, longitude 13, altitude 320 at resolution 0, and barometric values 2300
    // and 4600 at resolution 1.
    r->setIffData(location(12, 13, 0, 320, 2300, 4600, 1));
  }
  if (s->isModePresent(DtModeS)) {
    DtIffModeSRecord* r = s->modeSRecord();
    setSwitches(r, 1, 1, 1);
    DtModeSLevelsPresentStruct levels;
    levels.setLevel1Present(true);
    levels.setLevel2EnhancedSurveillancePresent(true);
    levels.setLevel4Present(true);
    r->setLevelsPresent(levels);
    r->setAircraftPresentDomain(0);
    DtModeSInterrogatorCodeVariantStruct primary;
    // The code type and the setter after it belong together: type 0 goes with the interrogator
    // identifier 9, type 1 below with the surveillance identifier 7. Change both when changing
    // one.
    primary.setCodeType(0);
    primary.setInterrogatorIdentifierCode(9);
    DtModeSInterrogatorCodeVariantStruct secondary;
    secondary.setCodeType(1);
    secondary.setSurveillanceIdentifierCode(7);
    DtModeSInterrogatorIdentifierStruct interrogator;
    interrogator.setPrimaryICCode(primary);
    interrogator.setSecondaryICCode(secondary);
    r->setInterrogatorIdentifier(interrogator);
    r->setAircraftIdentificationType(2);
    r->setAircraftAddress(11305708);
    r->setDapSource(1);
    r->setAircraftIdentification("AAL2693");
    r->setSquitterStatus(1);
    r->setSquitterType(1);
    r->setCapabilityReport(255);
    r->setSquitterRecordSource(1);
    r->setAirbornePositionReport(1);
    DtTransponderRelativeAltitude11BitVariantStruct altitude;
    altitude.setResolution(0);
    altitude.set100FootValue(320);
    r->setAltitude(altitude);
    r->setSurfacePositionReport(0);
    r->setAirborneVelocityReport(1);
    r->setIdentificationReport(1);
    r->setEventDrivenReport(1);
    r->setAltitudeValid(1);
    r->setTransmitState(1);
    r->setEmitterCategory(179);
    r->setAirborne(1);
    // This location carries its own altitude, 600 at resolution 1, separate from the 320 at
    // resolution 0 set on the record above.
    r->setIffData(location(21, 31, 1, 600, 3200, 6400, 0));
  }
  if (s->isModePresent(DtModeTcasAcas)) {
    DtIffTcasAcasRecord* r = s->tcasAcasRecord();
    setSwitches(r, 0, 0, 1);
    r->setBasicAdvanced(1);
    r->setTcasAcas(1);
    r->setSoftwareVersion(2);
    r->setTcasIorII(0);
    r->setTcasAcasType(2);
  }
  if (s->isModePresent(DtMode5Interrogator)) setSwitches(s->mode5InterrogatorRecord(), 0, 0, 0);
  if (s->isModePresent(DtModeSInterrogator)) {
    DtIffModeSInterrogatorRecord* r = s->modeSInterrogatorRecord();
    setSwitches(r, 1, 1, 0);
    r->setInterrogatorCode(68);
    r->setCodeIsValid(1);
    r->setTransmitState(0);
  }

  // Six of the ten modes in iffTalkModes. Mode C, TCAS/ACAS and the two interrogator modes get no
  // capability or enable switches here, and the six get theirs without a test for presence.
  const DtModeType reporting[] = {DtMode1, DtMode2, DtMode3A, DtMode4, DtMode5, DtModeS};
  for (DtModeType m : reporting) s->setModeCapable(m, 1);
  s->setSystemOn(1);
  s->setSystemOperational(1);
  // A second loop over the same modes, so that all six are marked capable and the system is on and
  // operational before any of them is enabled.
  for (DtModeType m : reporting) {
    s->setModeInterrogationEnabled(m, 1);
    s->setModeReplyEnabled(m, 1);
    s->setModeInteractive(m, 1);
    if (m == DtMode4 && s->mode4Record()) {
      s->mode4Record()->setLastChallenge(4094);
      s->mode4Record()->setLastReplyStatus(2);
    }
    // TCAS/ACAS is not in the list being looped over, so its one extra value is set on the Mode S
    // turn, which comes once.
    if (m == DtModeS && s->tcasAcasRecord()) s->tcasAcasRecord()->setHybridSurveillance(1);
  }
  if (s->mode5Record()) s->mode5Record()->setCryptoKeyDay(225);
#if defined(DtDIS)
  s->setChangeIndicator(1);
  s->setHeartbeatIndicator(1);
  s->setSimulationMode(1);
#endif
  if (s->isModePresent(DtMode5)) {
    DtIffMode5Record* r = s->mode5Record();
    r->setTransmitPower(156);
    r->setMessageFormatPresent(11, 1);
    r->setReplyTimeOffset(-1);
    r->setPinChangeDay(225);
    r->setTimeSource(1);
    r->setMaximumRange(255);
#if defined(DtDIS)
    r->setPositionReportEnabled(1);
    r->setVelocityReportEnabled(1);
    r->setIdentificationReportEnabled(1);
    r->setEmergencyReportEnabled(1);
    r->setSquitterReportEnabled(1);
    r->setLevel2ReportEnabled(1);
    r->setCryptoReportEnabled(1);
#else
    // 65535 is 0xFFFF, all sixteen bits set, so one word stands here in place of the separate
    // report switches of the DIS build.
    r->setReportFlags(static_cast<unsigned short>(65535));
#endif
  }
  if (s->isModePresent(DtMode4)) s->mode4Record()->setAlarm(0);
  // These last four belong to the system as a whole and are set whichever modes are present.
  s->setMilitaryEmergency(1);
  s->setIdentSquawkFlash(1);
  s->setSti(1);
  s->setUnmannedAircraft(1);
}
