// Viewer option values the toolkit names: the overlay and motion smoothing.
#pragma once

// Fixed underlying type: values a peer sends outside the named range pass
// through unchanged.
enum DtOverlayOption : int { DtOverlayOff = 0, DtOverlayOn = 1 };
enum DtSmoothingOption : int { DtSmoothingOff = 0, DtSmoothingOn = 1 };

// The constant's name without its "Dt" prefix; "UnknownEnum" for a value
// without a name.
inline const char* DtEnumString(DtOverlayOption v) {
  switch (static_cast<int>(v)) {
    case DtOverlayOff: return "OverlayOff";
    case DtOverlayOn: return "OverlayOn";
    default: return "UnknownEnum";
  }
}

inline const char* DtEnumString(DtSmoothingOption v) {
  switch (static_cast<int>(v)) {
    case DtSmoothingOff: return "SmoothingOff";
    case DtSmoothingOn: return "SmoothingOn";
    default: return "UnknownEnum";
  }
}
