// HLA 1.3 types: handles, exceptions, handle-value pair sets, handle sets,
// regions and the federation time base class.
#ifndef RTI_RTITYPES_HH
#define RTI_RTITYPES_HH

#include "baseTypes.hh"

namespace RTI {

// Gives a federate one exception class per failure and a set of abstract interfaces whose concrete
// classes stay hidden. Each RTI_EXCEPT line derives a class from Exception and stores its own name
// in _name, so a handler for Exception& catches them all and can still tell them apart. Federates
// get sets and times as base pointers from static factory methods, fill or read them through
// virtual calls, and the virtual destructors let delete work through those pointers. Values are
// found by position, while handles name what they belong to.
RTI_EXCEPT(ArrayIndexOutOfBounds)
RTI_EXCEPT(AsynchronousDeliveryAlreadyDisabled)
RTI_EXCEPT(AsynchronousDeliveryAlreadyEnabled)
RTI_EXCEPT(AttributeAcquisitionWasNotRequested)
RTI_EXCEPT(AttributeAcquisitionWasNotCanceled)
RTI_EXCEPT(AttributeAlreadyBeingAcquired)
RTI_EXCEPT(AttributeAlreadyBeingDivested)
RTI_EXCEPT(AttributeAlreadyOwned)
RTI_EXCEPT(AttributeDivestitureWasNotRequested)
RTI_EXCEPT(AttributeNotDefined)
RTI_EXCEPT(AttributeNotKnown)
RTI_EXCEPT(AttributeNotOwned)
RTI_EXCEPT(AttributeNotPublished)
RTI_EXCEPT(ConcurrentAccessAttempted)
RTI_EXCEPT(CouldNotDiscover)
RTI_EXCEPT(CouldNotOpenFED)
RTI_EXCEPT(CouldNotRestore)
RTI_EXCEPT(DeletePrivilegeNotHeld)
RTI_EXCEPT(DimensionNotDefined)
RTI_EXCEPT(EnableTimeConstrainedPending)
RTI_EXCEPT(EnableTimeConstrainedWasNotPending)
RTI_EXCEPT(EnableTimeRegulationPending)
RTI_EXCEPT(EnableTimeRegulationWasNotPending)
RTI_EXCEPT(ErrorReadingFED)
RTI_EXCEPT(EventNotKnown)
RTI_EXCEPT(FederateAlreadyExecutionMember)
RTI_EXCEPT(FederateInternalError)
RTI_EXCEPT(FederateLoggingServiceCalls)
RTI_EXCEPT(FederateNotExecutionMember)
RTI_EXCEPT(FederateOwnsAttributes)
RTI_EXCEPT(FederateWasNotAskedToReleaseAttribute)
RTI_EXCEPT(FederatesCurrentlyJoined)
RTI_EXCEPT(FederationExecutionAlreadyExists)
RTI_EXCEPT(FederationExecutionDoesNotExist)
RTI_EXCEPT(FederationTimeAlreadyPassed)
RTI_EXCEPT(HandleValuePairMaximumExceeded)
RTI_EXCEPT(InteractionClassNotDefined)
RTI_EXCEPT(InteractionClassNotKnown)
RTI_EXCEPT(InteractionClassNotPublished)
RTI_EXCEPT(InteractionClassNotSubscribed)
RTI_EXCEPT(InteractionParameterNotDefined)
RTI_EXCEPT(InteractionParameterNotKnown)
RTI_EXCEPT(InvalidExtents)
RTI_EXCEPT(InvalidFederationTime)
RTI_EXCEPT(InvalidHandleValuePairSetContext)
RTI_EXCEPT(InvalidLookahead)
RTI_EXCEPT(InvalidOrderingHandle)
RTI_EXCEPT(InvalidRegionContext)
RTI_EXCEPT(InvalidResignAction)
RTI_EXCEPT(InvalidRetractionHandle)
RTI_EXCEPT(InvalidTransportationHandle)
RTI_EXCEPT(MemoryExhausted)
RTI_EXCEPT(NameNotFound)
RTI_EXCEPT(ObjectClassNotDefined)
RTI_EXCEPT(ObjectClassNotKnown)
RTI_EXCEPT(ObjectClassNotPublished)
RTI_EXCEPT(ObjectClassNotSubscribed)
RTI_EXCEPT(ObjectNotKnown)
RTI_EXCEPT(ObjectAlreadyRegistered)
RTI_EXCEPT(OwnershipAcquisitionPending)
RTI_EXCEPT(RegionInUse)
RTI_EXCEPT(RegionNotKnown)
RTI_EXCEPT(RestoreInProgress)
RTI_EXCEPT(RestoreNotRequested)
RTI_EXCEPT(RTIinternalError)
RTI_EXCEPT(SpaceNotDefined)
RTI_EXCEPT(SaveInProgress)
RTI_EXCEPT(SaveNotInitiated)
RTI_EXCEPT(SpecifiedSaveLabelDoesNotExist)
RTI_EXCEPT(SynchronizationPointLabelWasNotAnnounced)
RTI_EXCEPT(TimeAdvanceAlreadyInProgress)
RTI_EXCEPT(TimeAdvanceWasNotInProgress)
RTI_EXCEPT(TimeConstrainedAlreadyEnabled)
RTI_EXCEPT(TimeConstrainedWasNotEnabled)
RTI_EXCEPT(TimeRegulationAlreadyEnabled)
RTI_EXCEPT(TimeRegulationWasNotEnabled)
RTI_EXCEPT(UnableToPerformSave)
RTI_EXCEPT(ValueCountExceeded)
RTI_EXCEPT(ValueLengthExceeded)

enum ResignAction { RELEASE_ATTRIBUTES = 1, DELETE_OBJECTS, DELETE_OBJECTS_AND_RELEASE_ATTRIBUTES, NO_ACTION };

// Declared ahead because the pair sets return Region* before the class is defined; a pointer needs
// no complete type.
class Region;
class FederateAmbassador;

typedef FederateAmbassador* FederateAmbassadorPtr;
// The handle types below are all plain ULong under different names. The compiler accepts an
// ObjectHandle where an AttributeHandle is wanted, and two overloads that differ only in handle
// type are the same function.
typedef ULong SpaceHandle;
typedef ULong ObjectClassHandle;
typedef ULong InteractionClassHandle;
typedef ULong ExtentIndex;
typedef ULong Handle;
typedef Handle AttributeHandle;
typedef Handle ParameterHandle;
typedef Handle ObjectHandle;
typedef Handle DimensionHandle;
typedef ULong FederateHandle;
typedef Handle TransportationHandle;
typedef TransportationHandle TransportType;
typedef Handle OrderingHandle;
typedef OrderingHandle OrderType;
typedef ULong FederateID;
typedef ULong UniqueID;
typedef Double TickTime;
typedef ULong RegionToken;

const ULong MIN_EXTENT = 0u;
// The bounds span the whole of ULong, so MAX_EXTENT + 1 wraps to 0 and a loop running while x <=
// MAX_EXTENT never ends. As intervals are closed, the full range holds 4294967296 points, a count
// that no longer fits in a ULong.
const ULong MAX_EXTENT = 0xffffffffu;

// A plain struct without constructor or comparison: a local one starts with indeterminate members,
// so fill both before reading, and compare member by member.
struct EventRetractionHandle_s {
  UniqueID theSerialNumber;
  FederateHandle sendingFederate;
};
typedef struct EventRetractionHandle_s EventRetractionHandle;

class AttributeHandleValuePairSet {
public:
  virtual ~AttributeHandleValuePairSet() {}

  virtual ULong size() const = 0;
  virtual Handle getHandle(ULong i) const = 0;
  virtual ULong getValueLength(ULong i) const = 0;
  // Writes into the caller's buffer, so size it from getValueLength(i) first. valueLength is a
  // non-const reference and needs a ULong variable, not a literal.
  virtual void getValue(ULong i, char* buff, ULong& valueLength) const = 0;
  // The length comes back through valueLength; values are raw bytes that may contain zeros, so
  // don't measure them with strlen.
  virtual char* getValuePointer(ULong i, ULong& valueLength) const = 0;
  // Transport, order and region are asked for per pair here; in ParameterHandleValuePairSet they
  // take no index and hold for the whole set.
  virtual TransportType getTransportType(ULong i) const = 0;
  virtual OrderType getOrderType(ULong i) const = 0;
  virtual Region* getRegion(ULong i) const = 0;

  virtual void add(Handle h, const char* buff, ULong valueLength) = 0;
  virtual void remove(Handle h) = 0;
  // i is passed by reference and may be changed by the call; hand over a copy if the caller's loop
  // depends on its own index.
  virtual void moveFrom(const AttributeHandleValuePairSet& ahvps, ULong& i) = 0;
  // Clears the set and returns nothing; it is not a test for emptiness as in the standard
  // containers.
  virtual void empty() = 0;
  // Iterate with i = start(), while valid(i) is nonzero, then i = next(i); the same i serves the
  // getters above.
  virtual ULong start() const = 0;
  virtual ULong valid(ULong i) const = 0;
  virtual ULong next(ULong i) const = 0;
};

class AttributeSetFactory {
public:
  static AttributeHandleValuePairSet* create(ULong count);
};

// getHandle takes a position, while remove and isMember take a handle. Both are ULong, so mixing
// them up compiles.
class AttributeHandleSet {
public:
  virtual ~AttributeHandleSet() {}

  virtual ULong size() const = 0;
  virtual AttributeHandle getHandle(ULong i) const = 0;
  virtual void add(AttributeHandle h) = 0;
  virtual void remove(AttributeHandle h) = 0;
  virtual void empty() = 0;
  virtual Boolean isEmpty() const = 0;
  // Boolean is an enum, so an implementation can't return a bool expression directly; it has to
  // choose RTI_TRUE or RTI_FALSE.
  virtual Boolean isMember(AttributeHandle h) const = 0;
};

class AttributeHandleSetFactory {
public:
  static AttributeHandleSet* create(ULong count);
};

// Has no isEmpty, unlike AttributeHandleSet; compare size() with 0.
class FederateHandleSet {
public:
  virtual ~FederateHandleSet() {}

  virtual ULong size() const = 0;
  virtual FederateHandle getHandle(ULong i) const = 0;
  virtual void add(FederateHandle h) = 0;
  virtual void remove(FederateHandle h) = 0;
  virtual void empty() = 0;
  virtual Boolean isMember(FederateHandle h) const = 0;
};

class FederateHandleSetFactory {
public:
  static FederateHandleSet* create(ULong count);
};

// Shares no base with AttributeHandleValuePairSet despite the similar methods, so code for one
// can't take the other.
class ParameterHandleValuePairSet {
public:
  virtual ~ParameterHandleValuePairSet() {}

  virtual ULong size() const = 0;
  virtual Handle getHandle(ULong i) const = 0;
  virtual ULong getValueLength(ULong i) const = 0;
  virtual void getValue(ULong i, char* buff, ULong& valueLength) const = 0;
  virtual char* getValuePointer(ULong i, ULong& valueLength) const = 0;
  virtual TransportType getTransportType() const = 0;
  virtual OrderType getOrderType() const = 0;
  virtual Region* getRegion() const = 0;

  virtual void add(Handle h, const char* buff, ULong valueLength) = 0;
  virtual void remove(Handle h) = 0;
  virtual void moveFrom(const ParameterHandleValuePairSet& phvps, ULong& i) = 0;
  virtual void empty() = 0;
  virtual ULong start() const = 0;
  virtual ULong valid(ULong i) const = 0;
  virtual ULong next(ULong i) const = 0;
};

class ParameterSetFactory {
public:
  static ParameterHandleValuePairSet* create(ULong count);
};

// A region of a routing space: extents, each a closed interval per dimension
// of the space. Changes are local until notifyAboutRegionModification.
class Region {
public:
  virtual ~Region() {}

  virtual ULong getRangeLowerBound(ExtentIndex theExtent, DimensionHandle theDimension) const = 0;
  virtual ULong getRangeUpperBound(ExtentIndex theExtent, DimensionHandle theDimension) const = 0;
  // Bounds change one at a time. Moving [10, 20] to [30, 40] passes through [30, 20] if the lower
  // bound is set first, but through [10, 40] if the upper one is.
  virtual void setRangeLowerBound(ExtentIndex theExtent, DimensionHandle theDimension, ULong theLowerBound) = 0;
  virtual void setRangeUpperBound(ExtentIndex theExtent, DimensionHandle theDimension, ULong theUpperBound) = 0;
  virtual SpaceHandle getSpaceHandle() const = 0;
  virtual ULong getNumberOfExtents() const = 0;
  // The notification limits can only be read here; the setters above cover just the range bounds.
  virtual ULong getRangeLowerBoundNotificationLimit(ExtentIndex theExtent, DimensionHandle theDimension) const = 0;
  virtual ULong getRangeUpperBoundNotificationLimit(ExtentIndex theExtent, DimensionHandle theDimension) const = 0;
};

class FedTime {
public:
  virtual ~FedTime() {}

  virtual void setZero() = 0;
  // Not const, like isPositiveInfinity and getPrintableString, so none of them can be called
  // through a const FedTime&.
  virtual Boolean isZero() = 0;
  virtual void setEpsilon() = 0;
  virtual void setPositiveInfinity() = 0;
  virtual Boolean isPositiveInfinity() = 0;

  // Arithmetic works in place because an abstract class can't be returned by value; to keep the
  // old time, change a second object.
  virtual FedTime& operator+=(const FedTime&) = 0;
  virtual FedTime& operator-=(const FedTime&) = 0;
  virtual Boolean operator<=(const FedTime&) const = 0;
  virtual Boolean operator<(const FedTime&) const = 0;
  virtual Boolean operator>=(const FedTime&) const = 0;
  virtual Boolean operator>(const FedTime&) const = 0;
  virtual Boolean operator==(const FedTime&) const = 0;
  // A derived class's implicit copy assignment doesn't override this one. It must define operator=
  // taking a const FedTime&, or it stays abstract.
  virtual FedTime& operator=(const FedTime&) = 0;

  virtual int encodedLength() const = 0;
  // Receives no buffer size, so the caller must provide at least encodedLength() bytes.
  virtual void encode(char* buff) const = 0;
  virtual int getPrintableLength() const = 0;
  virtual void getPrintableString(char*) = 0;
};

// Implemented by the time library linked with the federate (fedtime).
class FedTimeFactory {
public:
  static FedTime* makeZero();
  // No length is passed, so buf must hold a complete encoding as written by FedTime::encode.
  static FedTime* decode(const char* buf);
};

}  // namespace RTI

#endif
