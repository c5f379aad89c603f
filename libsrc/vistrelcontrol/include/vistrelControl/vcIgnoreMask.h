// Bits of the ignore mask at bytes 32-35 of every view-control PDU. A set bit
// tells the viewer to ignore the field it covers; a clear bit to apply it.
#pragma once

enum DtVcIgnoreMask {
  DtVcIgnoreLocationX = 0x1,
  DtVcIgnoreLocationY = 0x2,
  DtVcIgnoreLocationZ = 0x4,
  // Location (absolute, track), position (move), pivot point (pivot) and the
  // mimic-track offset.
  DtVcIgnoreLocation = 0x7,
  DtVcIgnorePsi = 0x8,
  DtVcIgnoreTheta = 0x10,
  DtVcIgnorePhi = 0x20,
  // Orientation (absolute, tether, move).
  DtVcIgnoreOrientation = 0x38,
  DtVcIgnoreHeading = 0x8,  // orbit
  DtVcIgnorePitch = 0x10,   // compass, orbit, pivot
  DtVcIgnoreTopoUpOffset = 0x1C0,  // tether
  DtVcIgnoreRadius = 0x200,        // compass, orbit, pivot
  DtVcIgnoreBodyHeading = 0x400,   // compass, pivot
  DtVcIgnoreHeadingOffset = 0x800,  // group
  DtVcIgnorePitchOffset = 0x1000,   // group
  DtVcIgnoreOffset = 0xE000,        // mimic, turret, tether-track
  DtVcIgnoreAzimuthRate = 0x40000,  // orbit
  DtVcIgnoreRadialOffset = 0x80000,  // group
  // The first entity: the attached entity, the tracked entity of the track
  // PDU, the primary entity of the modeless PDU.
  DtVcIgnoreFirstEntity = 0x100000,
  DtVcIgnoreAttachEntity = 0x100000,
  DtVcIgnorePrimary = 0x100000,
  // The second entity: the tracked entity of the track pairs, the secondary
  // entity of the modeless PDU.
  DtVcIgnoreSecondEntity = 0x200000,
  DtVcIgnoreTrackEntity = 0x200000,
  DtVcIgnoreSecondary = 0x200000,
  DtVcIgnoreEntityLists = 0x400000,  // modeless
  DtVcIgnoreTurn = 0x800000,         // move
  DtVcIgnoreMove = 0x1000000,        // move
  DtVcIgnoreAll = static_cast<int>(0xFFFFFFFFu)
};
