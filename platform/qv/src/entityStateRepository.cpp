/*
 * Holds the state of an entity, extrapolates it in time and decides when it has drifted far enough
 * from what was last sent. deadReckon computes a position and orientation from the stored motion
 * without changing it. DtThresholder runs that on the sent state and compares the outcome with the
 * current one, then does the same for part parameters. The rest is copying, printing and a
 * destination and route that can each take two forms, with a tag telling which was set.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <qv/notify.h>
#include <sstream>
#include <qv/dump.h>
#include <qv/entityStateRepository.h>

namespace {
// Rotation of angle |w|*dt about w (body axes), as a matrix.
DtDcm bodyRotation(const DtVector32& w, double dt) {
  double wx = w.x(), wy = w.y(), wz = w.z();
  double mag = std::sqrt(wx * wx + wy * wy + wz * wz);
  DtDcm r;
  // A turn this small is skipped, which also keeps a zero mag out of the divisions below.
  if (mag * std::fabs(dt) < 1e-12) return r;
  double ang = mag * dt;
  double x = wx / mag, y = wy / mag, z = wz / mag;
  double c = std::cos(ang), s = std::sin(ang), t = 1.0 - c;
  // The axis-angle formula written out. For a quarter turn about z, c is 0 and s and t are 1,
  // which gives r(0,1) = -1, r(1,0) = 1 and r(2,2) = 1.
  r(0, 0) = t * x * x + c;     r(0, 1) = t * x * y - s * z; r(0, 2) = t * x * z + s * y;
  r(1, 0) = t * x * y + s * z; r(1, 1) = t * y * y + c;     r(1, 2) = t * y * z - s * x;
  r(2, 0) = t * x * z - s * y; r(2, 1) = t * y * z + s * x; r(2, 2) = t * z * z + c;
  return r;
}

bool rotates(DtDeadReckonTypes a) {
  return a == DtDrDrmRPW || a == DtDrDrmRVW || a == DtDrDrmRPB || a == DtDrDrmRVB;
}
bool accelerates(DtDeadReckonTypes a) {
  return a == DtDrDrmRVW || a == DtDrDrmFVW || a == DtDrDrmRVB || a == DtDrDrmFVB;
}

void dumpVector(const char* label, double x, double y, double z) {
  DtDumpString(label, DtVectorText(x, y, z));
}
}  // namespace

// The result starts from the stored state on every call, so errors do not build up over repeated
// calls. A negative dt extrapolates backwards.
void DtBaseEntityStateRepository::deadReckon(double dt, DtVector64& loc, DtTaitBryan& ori) const {
  loc = location_;
  ori = orientation_;
  // Static and unknown algorithms stay where they are. The body-axis
  // algorithms are extrapolated like their world-axis counterparts: velocity
  // and acceleration travel in world axes here.
  if (algorithm_ == DtDrStatic || algorithm_ == DtDrOther || algorithm_ > DtDrDrmFVB) return;
  for (int i = 0; i < 3; ++i) {
    double d = static_cast<double>(velocity_[i]) * dt;
    // Constant acceleration adds half a*t squared: velocity 10, acceleration 2 and dt 3 move the
    // entity 30 + 9 = 39.
    if (accelerates(algorithm_)) d += 0.5 * static_cast<double>(acceleration_[i]) * dt * dt;
    loc[i] += d;
  }
  // The turn is multiplied on the right because the rotation velocity is given in body axes; on
  // the left it would turn about the reference axes.
  if (rotates(algorithm_)) ori = DtBodyToRef_to_Euler(DtEuler_to_BodyToRef(orientation_) * bodyRotation(rotVelocity_, dt));
}

void DtBaseEntityStateRepository::printData() const {
  DtDumpString("Entity ID", id_.string());
  DtDumpString("Entity Type", type_.string());
  dumpVector("Location", location_.x(), location_.y(), location_.z());
  dumpVector("Orientation", orientation_.psi(), orientation_.theta(), orientation_.phi());
  dumpVector("Velocity", velocity_.x(), velocity_.y(), velocity_.z());
  dumpVector("Acceleration", acceleration_.x(), acceleration_.y(), acceleration_.z());
  dumpVector("Rot Velocity", rotVelocity_.x(), rotVelocity_.y(), rotVelocity_.z());
  DtDumpInteger("DR Algorithm", algorithm_);
}

DtEntityStateRepository::DtEntityStateRepository(const DtEntityStateRepository& o)
    : DtBaseEntityStateRepository(o) {
  *this = o;
}

// Fields are copied by hand. A member added to the class must be added here too, or copies and
// clone(true) will lose it without any error.
DtEntityStateRepository& DtEntityStateRepository::operator=(const DtEntityStateRepository& o) {
  if (this == &o) return *this;
  DtBaseEntityStateRepository::operator=(o);
  force_ = o.force_;
  guise_ = o.guise_;
  marking_ = o.marking_;
  markingCharSet_ = o.markingCharSet_;
  appearance_ = o.appearance_;
  capabilities_ = o.capabilities_;
  artParts_ = o.artParts_;
  attParts_ = o.attParts_;
  thresholder_ = o.thresholder_;
  irSigIndex_ = o.irSigIndex_;
  acousticSigIndex_ = o.acousticSigIndex_;
  radarSigIndex_ = o.radarSigIndex_;
  measuredSpeed_ = o.measuredSpeed_;
  status_ = o.status_;
  activity_ = o.activity_;
  symbolId_ = o.symbolId_;
  asSeenByRemote_ = o.asSeenByRemote_;
  callsign_ = o.callsign_;
  uniqueId_ = o.uniqueId_;
  sourceUnit_ = o.sourceUnit_;
  embeddedUnits_ = o.embeddedUnits_;
  pointType_ = o.pointType_;
  std::memcpy(destination_, o.destination_, sizeof destination_);
  pathType_ = o.pathType_;
  waypoints_ = o.waypoints_;
  routeId_ = o.routeId_;
  relLocation_ = o.relLocation_;
  relVelocity_ = o.relVelocity_;
  relAcceleration_ = o.relAcceleration_;
  relRotVelocity_ = o.relRotVelocity_;
  relOrientation_ = o.relOrientation_;
  return *this;
}

// Stores the three doubles as 24 raw bytes in the same array setDestinationUuid uses, so each call
// overwrites the other's value. memcpy avoids any demand on the array's alignment.
void DtEntityStateRepository::setDestinationLocation(const DtVector64& location) {
  pointType_ = DtPointLocation;
  for (int i = 0; i < 3; ++i) {
    double d = location[i];
    std::memcpy(destination_ + 8 * i, &d, 8);
  }
}

void DtEntityStateRepository::setDestinationUuid(const DtQvdUuid& id) {
  pointType_ = DtPointUuid;
  // Takes the first 16 bytes only; the bytes after them keep their former content.
  std::memcpy(destination_, id.bytes(), 16);
}

DtVector64 DtEntityStateRepository::destinationLocation() const {
  // The mismatch is only logged. The bytes are still read as doubles, so callers should look at
  // the point type first.
  if (pointType_ == DtPointUuid) DtDebug << "PointType is UUID, trying to retrieve a Location" << std::endl;
  double d[3];
  std::memcpy(d, destination_, sizeof d);
  return DtVector64(d[0], d[1], d[2]);
}

DtQvdUuid DtEntityStateRepository::destinationUuid() const {
  if (pointType_ == DtPointLocation) DtDebug << "PointType is location, trying to retrieve a UUID" << std::endl;
  return DtQvdUuid(destination_);
}

const std::vector<DtVector64>& DtEntityStateRepository::routeWaypoints() const {
  // Logged only; the caller still gets the stored list, by reference, so it changes with this
  // object and must not outlive it.
  if (pathType_ == DtPathUuid) DtDebug << "RouteType is UUID, trying to retrieve a set of waypoints" << std::endl;
  return waypoints_;
}

const DtQvdUuid& DtEntityStateRepository::routeUuid() const {
  if (pathType_ == DtPathWaypoints)
    DtDebug << "PathType is a set of waypoints, trying to retrieve a UUID" << std::endl;
  return routeId_;
}

DtString DtEntityStateRepository::routeWaypointsToString(const DtString& separator) const {
  std::ostringstream os;
  os << std::fixed << std::setprecision(6);
  for (size_t i = 0; i < waypoints_.size(); ++i) {
    // Separators go between entries, so an empty list gives an empty string and a single one has
    // none.
    if (i) os << separator;
    os << "{" << waypoints_[i].x() << ", " << waypoints_[i].y() << ", " << waypoints_[i].z() << "}";
  }
  return DtString(os.str());
}

DtString DtEntityStateRepository::embeddedUnitListToString(const DtString& separator) const {
  DtString out;
  for (size_t i = 0; i < embeddedUnits_.size(); ++i) {
    if (i) out += separator;
    out += embeddedUnits_[i].string();
  }
  return out;
}

// The caller owns the new object; without copyState it has default values.
DtStateRepository* DtEntityStateRepository::clone(bool copyState) const {
  return copyState ? new DtEntityStateRepository(*this) : new DtEntityStateRepository();
}

void DtEntityStateRepository::printData() const {
  DtBaseEntityStateRepository::printData();
  DtDumpInteger("Force ID", force_);
  DtDumpString("Guise", guise_.string());
  DtDumpString("Marking", marking_.c_str());
  DtDumpHexWord("Appearance", appearance_);
  DtDumpInteger("Damage State", damageState());
  DtDumpBoolean("Smoke Plume", smokePlumePresent());
  DtDumpBoolean("Flames", flamesPresent());
  char label[64];
  for (int i = 0; i < artParts_.count(); ++i) {
    const DtArticulatedPart* p = artParts_.part(i);
    // Metrics never set are absent from metrics(), so they print no line.
    for (int m : p->metrics()) {
      std::snprintf(label, sizeof label, "Art Part %d/%d", p->type(), m);
      DtDumpFloat(label, p->parameter(m));
    }
  }
  for (int i = 0; i < attParts_.count(); ++i) {
    const DtAttachedPart* p = attParts_.part(i);
    std::snprintf(label, sizeof label, "Attached %d", p->station());
    DtDumpString(label, p->type().string());
  }
}

double DtThresholder::theDfltRotThresh = 3.0 * DtDeg2Rad;
// The same 3 degrees as above, expressed as a matrix trace of about 2.9973. The two defaults must
// be changed together.
double DtThresholder::theDfltTraceRotThresh = 2.0 * std::cos(3.0 * DtDeg2Rad) + 1.0;
double DtThresholder::theDfltTransThresh = 1.0;

DtThresholder::DtThresholder()
    : trans_(theDfltTransThresh), rot_(theDfltRotThresh), traceRot_(theDfltTraceRotThresh) {}

// Takes radians from 0 to pi; past pi the cosine rises again and the limit would loosen no
// further. The trace form is worked out once here so that exceeded() needs no inverse cosine.
void DtThresholder::setRotationThreshold(double v) {
  rot_ = v;
  traceRot_ = 2.0 * std::cos(v) + 1.0;
}

// Extrapolates the sent state to now, as a receiver would, and tests how far off it is. If x was
// sent as 0 with velocity 10 two seconds ago, the estimate is 20; a true x of 21.5 is 1.5 off and
// exceeds a threshold of 1.
bool DtThresholder::exceeded(const DtBaseEntityStateRepository& sent, const DtBaseEntityStateRepository& current,
                             double now) const {
  DtVector64 loc;
  DtTaitBryan ori;
  sent.deadReckon(now - sent.timeStamp(), loc, ori);
  // Squared on both sides to avoid a square root.
  if (DtDistSqr(loc, current.location()) > trans_ * trans_) return true;
  // Trace of the rotation between the two orientations: 1 + 2*cos(angle).
  DtDcm err = DtEuler_to_BodyToRef(ori).transpose() * DtEuler_to_BodyToRef(current.orientation());
  // The trace shrinks as the angle grows, so too large an angle shows as a trace below the limit.
  return err.trace() < traceRot_;
}

bool DtThresholder::partsExceeded(const DtEntityStateRepository& sent, const DtEntityStateRepository& current,
                                  double now) const {
  // Attached parts have no tolerance: any difference counts.
  if (sent.attachedPartList() != current.attachedPartList()) return true;
  const DtArticulatedPartList& a = sent.articulatedPartList();
  const DtArticulatedPartList& b = current.articulatedPartList();
  if (a.count() != b.count()) return true;
  for (int i = 0; i < b.count(); ++i) {
    const DtArticulatedPart* pb = b.part(i);
    // Matched by type, so the order of parts in the two lists does not matter. A part missing on
    // one side or attached elsewhere counts as a change.
    const DtArticulatedPart* pa = a.findPart(pb->type());
    if (!pa || pa->parentType() != pb->parentType() || pa->metrics() != pb->metrics()) return true;
    for (int m : pb->metrics()) {
      // Both sides are extrapolated to the same moment, so a part moving steadily at its sent rate
      // does not trigger an update.
      double want = pb->parameterValue(m, now);
      double have = pa->parameterValue(m, now);
      // Angles against the rotation threshold, rates exactly, the rest
      // against the translation threshold.
      bool isRate = (m % 2) == 0 && m <= DtApRotationRate;
      bool isAngle = m >= DtApAzimuth && m <= DtApRotationRate && !isRate;
      // The small tolerance on rates absorbs rounding only. A changed rate must be noticed at
      // once, since it makes the extrapolated value drift.
      double limit = isRate ? 1e-6 : (isAngle ? rot_ : trans_);
      if (std::fabs(want - have) > limit) return true;
    }
  }
  return false;
}
