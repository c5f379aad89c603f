// Value types of the IEEE 1516 APIs: variable-length data, handles, range
// bounds and exceptions (one source, compiled once per flavour into
// QV_RTI_API_NS; QV_RTI_FLAVOUR names the standard's year).
#include "handleFriends.h"

#include "facadeSupport.h"

#include <cstring>
#include <ostream>
#include <string>

namespace QV_RTI_API_NS {

// ---- VariableLengthData

#if QV_RTI_FLAVOUR == 2000
#define QV_NO_DATA _data(nullptr), _size(0), _owned(false)
#else
#define QV_NO_DATA _data(nullptr), _size(0), _owned(false), _deleter(nullptr)
#endif

VariableLengthData::VariableLengthData() : QV_NO_DATA {}

VariableLengthData::VariableLengthData(void const* inData, size_t inSize) : QV_NO_DATA { setData(inData, inSize); }

VariableLengthData::VariableLengthData(VariableLengthData const& rhs) : QV_NO_DATA { setData(rhs._data, rhs._size); }

VariableLengthData::~VariableLengthData() { release(); }

VariableLengthData& VariableLengthData::operator=(VariableLengthData const& rhs) {
  if (this != &rhs) setData(rhs._data, rhs._size);
  return *this;
}

void VariableLengthData::release() {
#if QV_RTI_FLAVOUR == 2000
  if (_owned) delete[] static_cast<unsigned char*>(_data);
#else
  if (_owned) {
    if (_deleter)
      _deleter(_data);
    else
      delete[] static_cast<unsigned char*>(_data);
  }
  _deleter = nullptr;
#endif
  _data = nullptr;
  _size = 0;
  _owned = false;
}

void const* VariableLengthData::data() const { return _data; }
size_t VariableLengthData::size() const { return _size; }

void VariableLengthData::setData(void const* inData, size_t inSize) {
  unsigned char* copy = nullptr;
  if (inData && inSize > 0) {
    copy = new unsigned char[inSize];
    std::memcpy(copy, inData, inSize);
  }
  release();
  _data = copy;
  _size = copy ? inSize : 0;
  _owned = copy != nullptr;
}

void VariableLengthData::setDataPointer(void* inData, size_t inSize) {
  release();
  _data = inData;
  _size = inData ? inSize : 0;
}

#if QV_RTI_FLAVOUR == 2000
void VariableLengthData::takeDataPointer(void* inData, size_t inSize) {
#else
void VariableLengthData::takeDataPointer(void* inData, size_t inSize, VariableLengthDataDeleteFunction func) {
#endif
  release();
  _data = inData;
  _size = inData ? inSize : 0;
  _owned = inData != nullptr;
#if QV_RTI_FLAVOUR != 2000
  _deleter = func;
#endif
}

// ---- handles

// Encoding into a caller's buffer and hashing came with 2010.
#if QV_RTI_FLAVOUR == 2000
#define QV_HANDLE_BUFFER_FORMS(HandleKind)
#else
#define QV_HANDLE_BUFFER_FORMS(HandleKind)                                                        \
  size_t HandleKind::encode(void* buffer, size_t bufferSize) const {                              \
    if (!buffer || bufferSize < 8) throw CouldNotEncode(L"buffer shorter than 8 bytes");          \
    qvrti::facade::putU64(static_cast<unsigned char*>(buffer), _value);                           \
    return 8;                                                                                     \
  }                                                                                               \
  size_t HandleKind::encodedLength() const { return 8; }                                          \
  long HandleKind::hash() const { return static_cast<long>(_value); }
#endif

#define IMPLEMENT_HANDLE_CLASS(HandleKind)                                                        \
  HandleKind::HandleKind() : _value(0) {}                                                         \
  HandleKind::~HandleKind() throw() {}                                                            \
  HandleKind::HandleKind(HandleKind const& rhs) : _value(rhs._value) {}                          \
  HandleKind& HandleKind::operator=(HandleKind const& rhs) {                                      \
    _value = rhs._value;                                                                          \
    return *this;                                                                                 \
  }                                                                                               \
  bool HandleKind::isValid() const { return _value != 0; }                                        \
  bool HandleKind::operator==(HandleKind const& rhs) const { return _value == rhs._value; }       \
  bool HandleKind::operator!=(HandleKind const& rhs) const { return _value != rhs._value; }       \
  bool HandleKind::operator<(HandleKind const& rhs) const { return _value < rhs._value; }         \
  VariableLengthData HandleKind::encode() const {                                                 \
    unsigned char buf[8];                                                                         \
    qvrti::facade::putU64(buf, _value);                                                           \
    return VariableLengthData(buf, 8);                                                            \
  }                                                                                               \
  QV_HANDLE_BUFFER_FORMS(HandleKind)                                                              \
  std::wstring HandleKind::toString() const { return std::to_wstring(_value); }                   \
  std::wostream& operator<<(std::wostream& stream, HandleKind const& h) {                         \
    return stream << h.toString();                                                                \
  }                                                                                               \
  std::ostream& operator<<(std::ostream& stream, HandleKind const& h) {                           \
    return stream << qvrti::facade::toUtf8(h.toString());                                         \
  }                                                                                               \
  HandleKind HandleKind##Friend::create(unsigned long long value) {                               \
    HandleKind h;                                                                                 \
    h._value = value;                                                                             \
    return h;                                                                                     \
  }                                                                                               \
  unsigned long long HandleKind##Friend::value(HandleKind const& h) { return h._value; }          \
  HandleKind HandleKind##Friend::decode(VariableLengthData const& encoded) {                      \
    if (encoded.size() != 8 || !encoded.data()) throw CouldNotDecode(L"not an encoded " L## #HandleKind); \
    return create(qvrti::facade::getU64(static_cast<const unsigned char*>(encoded.data())));      \
  }

IMPLEMENT_HANDLE_CLASS(FederateHandle)
IMPLEMENT_HANDLE_CLASS(ObjectClassHandle)
IMPLEMENT_HANDLE_CLASS(InteractionClassHandle)
IMPLEMENT_HANDLE_CLASS(ObjectInstanceHandle)
IMPLEMENT_HANDLE_CLASS(AttributeHandle)
IMPLEMENT_HANDLE_CLASS(ParameterHandle)
IMPLEMENT_HANDLE_CLASS(DimensionHandle)
IMPLEMENT_HANDLE_CLASS(MessageRetractionHandle)
IMPLEMENT_HANDLE_CLASS(RegionHandle)
#if QV_RTI_FLAVOUR == 2025
IMPLEMENT_HANDLE_CLASS(TransportationTypeHandle)
#endif

// ---- RangeBounds

RangeBounds::RangeBounds() : _lowerBound(0), _upperBound(0) {}
RangeBounds::RangeBounds(unsigned long lowerBound, unsigned long upperBound)
    : _lowerBound(lowerBound), _upperBound(upperBound) {}
RangeBounds::~RangeBounds() throw() {}
RangeBounds::RangeBounds(RangeBounds const& rhs) : _lowerBound(rhs._lowerBound), _upperBound(rhs._upperBound) {}
RangeBounds& RangeBounds::operator=(RangeBounds const& rhs) {
  _lowerBound = rhs._lowerBound;
  _upperBound = rhs._upperBound;
  return *this;
}
unsigned long RangeBounds::getLowerBound() const { return _lowerBound; }
unsigned long RangeBounds::getUpperBound() const { return _upperBound; }
void RangeBounds::setLowerBound(unsigned long lowerBound) { _lowerBound = lowerBound; }
void RangeBounds::setUpperBound(unsigned long upperBound) { _upperBound = upperBound; }

// ---- exceptions

Exception::Exception() {}
Exception::Exception(Exception const&) {}
Exception& Exception::operator=(Exception const&) { return *this; }
Exception::~Exception() {}

std::wostream& operator<<(std::wostream& stream, Exception const& e) { return stream << e.what(); }
std::ostream& operator<<(std::ostream& stream, Exception const& e) {
  return stream << qvrti::facade::toUtf8(e.what());
}

#if QV_RTI_FLAVOUR == 2000
using ExceptionText = std::wstring const&;
#else
using ExceptionText = std::wstring;
#endif

#define IMPLEMENT_EXCEPTION(A)                                     \
  A::A(std::wstring const& message) throw() : _msg(message) {}     \
  ExceptionText A::what() const throw() { return _msg; }

IMPLEMENT_EXCEPTION(AsynchronousDeliveryAlreadyDisabled)
IMPLEMENT_EXCEPTION(AsynchronousDeliveryAlreadyEnabled)
IMPLEMENT_EXCEPTION(AttributeAcquisitionWasNotCanceled)
IMPLEMENT_EXCEPTION(AttributeAcquisitionWasNotRequested)
IMPLEMENT_EXCEPTION(AttributeAlreadyBeingAcquired)
IMPLEMENT_EXCEPTION(AttributeAlreadyBeingDivested)
IMPLEMENT_EXCEPTION(AttributeAlreadyOwned)
IMPLEMENT_EXCEPTION(AttributeDivestitureWasNotRequested)
IMPLEMENT_EXCEPTION(AttributeNotDefined)
IMPLEMENT_EXCEPTION(AttributeNotOwned)
IMPLEMENT_EXCEPTION(AttributeNotPublished)
IMPLEMENT_EXCEPTION(AttributeNotRecognized)
IMPLEMENT_EXCEPTION(AttributeNotSubscribed)
IMPLEMENT_EXCEPTION(AttributeRelevanceAdvisorySwitchIsOff)
IMPLEMENT_EXCEPTION(AttributeRelevanceAdvisorySwitchIsOn)
IMPLEMENT_EXCEPTION(AttributeScopeAdvisorySwitchIsOff)
IMPLEMENT_EXCEPTION(AttributeScopeAdvisorySwitchIsOn)
IMPLEMENT_EXCEPTION(BadInitializationParameter)
IMPLEMENT_EXCEPTION(CouldNotDecode)
IMPLEMENT_EXCEPTION(CouldNotDiscover)
IMPLEMENT_EXCEPTION(CouldNotEncode)
IMPLEMENT_EXCEPTION(DeletePrivilegeNotHeld)
IMPLEMENT_EXCEPTION(FederateAlreadyExecutionMember)
IMPLEMENT_EXCEPTION(FederateHasNotBegunSave)
IMPLEMENT_EXCEPTION(FederateInternalError)
IMPLEMENT_EXCEPTION(FederateNotExecutionMember)
IMPLEMENT_EXCEPTION(FederateOwnsAttributes)
IMPLEMENT_EXCEPTION(FederatesCurrentlyJoined)
IMPLEMENT_EXCEPTION(FederateServiceInvocationsAreBeingReportedViaMOM)
IMPLEMENT_EXCEPTION(FederateUnableToUseTime)
IMPLEMENT_EXCEPTION(FederationExecutionAlreadyExists)
IMPLEMENT_EXCEPTION(FederationExecutionDoesNotExist)
IMPLEMENT_EXCEPTION(IllegalName)
IMPLEMENT_EXCEPTION(IllegalTimeArithmetic)
IMPLEMENT_EXCEPTION(InteractionClassNotDefined)
IMPLEMENT_EXCEPTION(InteractionClassNotPublished)
IMPLEMENT_EXCEPTION(InteractionClassNotRecognized)
IMPLEMENT_EXCEPTION(InteractionClassNotSubscribed)
IMPLEMENT_EXCEPTION(InteractionParameterNotDefined)
IMPLEMENT_EXCEPTION(InteractionParameterNotRecognized)
IMPLEMENT_EXCEPTION(InteractionRelevanceAdvisorySwitchIsOff)
IMPLEMENT_EXCEPTION(InteractionRelevanceAdvisorySwitchIsOn)
IMPLEMENT_EXCEPTION(InTimeAdvancingState)
IMPLEMENT_EXCEPTION(InvalidAttributeHandle)
IMPLEMENT_EXCEPTION(InvalidDimensionHandle)
IMPLEMENT_EXCEPTION(InvalidInteractionClassHandle)
IMPLEMENT_EXCEPTION(InvalidLogicalTime)
IMPLEMENT_EXCEPTION(InvalidLogicalTimeInterval)
IMPLEMENT_EXCEPTION(InvalidLookahead)
IMPLEMENT_EXCEPTION(InvalidObjectClassHandle)
IMPLEMENT_EXCEPTION(InvalidOrderName)
IMPLEMENT_EXCEPTION(InvalidOrderType)
IMPLEMENT_EXCEPTION(InvalidParameterHandle)
IMPLEMENT_EXCEPTION(InvalidRegion)
IMPLEMENT_EXCEPTION(InvalidRegionContext)
IMPLEMENT_EXCEPTION(InvalidTransportationName)
IMPLEMENT_EXCEPTION(LogicalTimeAlreadyPassed)
IMPLEMENT_EXCEPTION(MessageCanNoLongerBeRetracted)
IMPLEMENT_EXCEPTION(NameNotFound)
IMPLEMENT_EXCEPTION(NoAcquisitionPending)
IMPLEMENT_EXCEPTION(ObjectClassNotDefined)
IMPLEMENT_EXCEPTION(ObjectClassNotKnown)
IMPLEMENT_EXCEPTION(ObjectClassNotPublished)
IMPLEMENT_EXCEPTION(ObjectClassRelevanceAdvisorySwitchIsOff)
IMPLEMENT_EXCEPTION(ObjectClassRelevanceAdvisorySwitchIsOn)
IMPLEMENT_EXCEPTION(ObjectInstanceNameInUse)
IMPLEMENT_EXCEPTION(ObjectInstanceNameNotReserved)
IMPLEMENT_EXCEPTION(ObjectInstanceNotKnown)
IMPLEMENT_EXCEPTION(OwnershipAcquisitionPending)
IMPLEMENT_EXCEPTION(RegionDoesNotContainSpecifiedDimension)
IMPLEMENT_EXCEPTION(RegionInUseForUpdateOrSubscription)
IMPLEMENT_EXCEPTION(RegionNotCreatedByThisFederate)
IMPLEMENT_EXCEPTION(RequestForTimeConstrainedPending)
IMPLEMENT_EXCEPTION(RequestForTimeRegulationPending)
IMPLEMENT_EXCEPTION(RestoreInProgress)
IMPLEMENT_EXCEPTION(RestoreNotRequested)
IMPLEMENT_EXCEPTION(RTIinternalError)
IMPLEMENT_EXCEPTION(SaveInProgress)
IMPLEMENT_EXCEPTION(SaveNotInitiated)
IMPLEMENT_EXCEPTION(SpecifiedSaveLabelDoesNotExist)
IMPLEMENT_EXCEPTION(SynchronizationPointLabelNotAnnounced)
IMPLEMENT_EXCEPTION(TimeConstrainedAlreadyEnabled)
IMPLEMENT_EXCEPTION(TimeConstrainedIsNotEnabled)
IMPLEMENT_EXCEPTION(TimeRegulationAlreadyEnabled)
IMPLEMENT_EXCEPTION(TimeRegulationIsNotEnabled)
IMPLEMENT_EXCEPTION(UnableToPerformSave)
IMPLEMENT_EXCEPTION(UnknownName)
#if QV_RTI_FLAVOUR != 2000
IMPLEMENT_EXCEPTION(AlreadyConnected)
IMPLEMENT_EXCEPTION(AttributeAlreadyBeingChanged)
IMPLEMENT_EXCEPTION(CallNotAllowedFromWithinCallback)
IMPLEMENT_EXCEPTION(ConnectionFailed)
IMPLEMENT_EXCEPTION(CouldNotCreateLogicalTimeFactory)
IMPLEMENT_EXCEPTION(CouldNotOpenMIM)
IMPLEMENT_EXCEPTION(DesignatorIsHLAstandardMIM)
IMPLEMENT_EXCEPTION(EncoderException)
IMPLEMENT_EXCEPTION(ErrorReadingMIM)
IMPLEMENT_EXCEPTION(FederateHandleNotKnown)
IMPLEMENT_EXCEPTION(FederateIsExecutionMember)
IMPLEMENT_EXCEPTION(FederateNameAlreadyInUse)
IMPLEMENT_EXCEPTION(InteractionClassAlreadyBeingChanged)
IMPLEMENT_EXCEPTION(InternalError)
IMPLEMENT_EXCEPTION(InvalidFederateHandle)
IMPLEMENT_EXCEPTION(InvalidLocalSettingsDesignator)
IMPLEMENT_EXCEPTION(InvalidMessageRetractionHandle)
IMPLEMENT_EXCEPTION(InvalidRangeBound)
IMPLEMENT_EXCEPTION(InvalidResignAction)
IMPLEMENT_EXCEPTION(InvalidServiceGroup)
IMPLEMENT_EXCEPTION(InvalidUpdateRateDesignator)
IMPLEMENT_EXCEPTION(NameSetWasEmpty)
IMPLEMENT_EXCEPTION(NotConnected)
IMPLEMENT_EXCEPTION(RestoreNotInProgress)
IMPLEMENT_EXCEPTION(SaveNotInProgress)
IMPLEMENT_EXCEPTION(UnsupportedCallbackModel)
#endif
#if QV_RTI_FLAVOUR == 2000
IMPLEMENT_EXCEPTION(ArrayIndexOutOfBounds)
IMPLEMENT_EXCEPTION(InvalidRangeBounds)
IMPLEMENT_EXCEPTION(InvalidRetractionHandle)
IMPLEMENT_EXCEPTION(JoinedFederateIsNotInTimeAdvancingState)
IMPLEMENT_EXCEPTION(ValueCountExceeded)
IMPLEMENT_EXCEPTION(ValueLengthExceeded)
#endif
#if QV_RTI_FLAVOUR != 2025
IMPLEMENT_EXCEPTION(CouldNotOpenFDD)
IMPLEMENT_EXCEPTION(ErrorReadingFDD)
IMPLEMENT_EXCEPTION(InvalidTransportationType)
#endif
#if QV_RTI_FLAVOUR == 2025
IMPLEMENT_EXCEPTION(CouldNotOpenFOM)
IMPLEMENT_EXCEPTION(ErrorReadingFOM)
IMPLEMENT_EXCEPTION(InconsistentFOM)
IMPLEMENT_EXCEPTION(InvalidCredentials)
IMPLEMENT_EXCEPTION(InvalidTransportationTypeHandle)
IMPLEMENT_EXCEPTION(Unauthorized)
#endif
#if QV_RTI_FLAVOUR == 2010
IMPLEMENT_EXCEPTION(InconsistentFDD)
#endif

}  // namespace QV_RTI_API_NS
