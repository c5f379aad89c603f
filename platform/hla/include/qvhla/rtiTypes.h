// The RTI types of this build's HLA flavour under the names the toolkit
// uses, so one source serves HLA 1.3, IEEE 1516-2000, 1516-2010 and
// 1516-2025. Programs may use either these names or the RTI's own.
#pragma once
#include <map>
#include <ostream>
#include <qv/dtString.h>
#include <qv/printUtil.h>
#include <set>
#include <string>
#include <vector>

#if defined(DtHLA13)
#include <RTI.hh>
#elif defined(DtHLA1516) || defined(DtHLA1516E) || defined(DtHLA4)
#include <RTI/RTI1516.h>
#else
#error "an HLA build defines one of DtHLA13, DtHLA1516, DtHLA1516E, DtHLA4"
#endif

#if defined(DtHLA13)

typedef RTI::RTIambassador DtRTIambassador;
typedef RTI::FederateAmbassador DtRtiFederateAmbassador;
typedef RTI::ObjectClassHandle DtObjectClassHandle;
typedef RTI::AttributeHandle DtAttributeHandle;
typedef RTI::ObjectHandle DtObjectInstanceHandle;
typedef RTI::InteractionClassHandle DtInteractionClassHandle;
typedef RTI::ParameterHandle DtParameterHandle;
typedef RTI::DimensionHandle DtDimensionHandle;
typedef RTI::SpaceHandle DtSpaceHandle;
typedef RTI::FederateHandle DtFederateHandle;
typedef RTI::Exception DtRtiException;

// HLA 1.3 hands values over in pair sets of its own; the toolkit keeps them
// in ordered maps of byte strings like the IEEE 1516 flavours do.
class DtHlaValue {
public:
  DtHlaValue() {}
  DtHlaValue(const void* data, unsigned long size)
      : bytes_(static_cast<const char*>(data), static_cast<const char*>(data) + (data ? size : 0)) {}
  const void* data() const { return bytes_.data(); }
  unsigned long size() const { return static_cast<unsigned long>(bytes_.size()); }
  void setData(const void* data, unsigned long size) { *this = DtHlaValue(data, size); }
  bool operator==(const DtHlaValue& o) const { return bytes_ == o.bytes_; }

private:
  std::string bytes_;
};
typedef std::map<DtAttributeHandle, DtHlaValue> DtAttributeHandleValueMap;
typedef std::map<DtParameterHandle, DtHlaValue> DtParameterHandleValueMap;
typedef std::set<DtAttributeHandle> DtAttributeHandleSet;

// HLA 1.3 handles are plain numbers; 0 is no class and no object (dimension
// handles start at 0, so they are never tested this way).
inline bool DtHandleIsValid(unsigned long h) { return h != 0; }

#else

#if defined(DtHLA1516)
namespace DtRti = rti1516;
#elif defined(DtHLA1516E)
namespace DtRti = rti1516e;
#else
namespace DtRti = rti1516_2025;
#endif

typedef DtRti::RTIambassador DtRTIambassador;
typedef DtRti::FederateAmbassador DtRtiFederateAmbassador;
typedef DtRti::ObjectClassHandle DtObjectClassHandle;
typedef DtRti::AttributeHandle DtAttributeHandle;
typedef DtRti::ObjectInstanceHandle DtObjectInstanceHandle;
typedef DtRti::InteractionClassHandle DtInteractionClassHandle;
typedef DtRti::ParameterHandle DtParameterHandle;
typedef DtRti::DimensionHandle DtDimensionHandle;
typedef DtRti::RegionHandle DtRegionHandle;
typedef DtRti::FederateHandle DtFederateHandle;
typedef DtRti::Exception DtRtiException;
typedef DtRti::AttributeHandleValueMap DtAttributeHandleValueMap;
typedef DtRti::ParameterHandleValueMap DtParameterHandleValueMap;
typedef DtRti::AttributeHandleSet DtAttributeHandleSet;
typedef DtAttributeHandleValueMap::mapped_type DtHlaValue;

template <class H>
inline bool DtHandleIsValid(const H& h) { return h.isValid(); }

// The RTI's text of a handle ("DtToString" of any other value uses its
// output operator).
inline DtString DtToString(const DtObjectInstanceHandle& h) { return DtToNarrowString(h.toString()); }
inline DtString DtToString(const DtObjectClassHandle& h) { return DtToNarrowString(h.toString()); }
inline DtString DtToString(const DtInteractionClassHandle& h) { return DtToNarrowString(h.toString()); }
inline DtString DtToString(const DtAttributeHandle& h) { return DtToNarrowString(h.toString()); }
inline DtString DtToString(const DtParameterHandle& h) { return DtToNarrowString(h.toString()); }
inline std::wstring DtToWString(const DtObjectInstanceHandle& h) { return h.toString(); }
inline std::wstring DtToWString(const DtObjectClassHandle& h) { return h.toString(); }
inline std::wstring DtToWString(const DtInteractionClassHandle& h) { return h.toString(); }

#endif

// The text of an RTI exception.
DtString DtRtiExceptionText(const DtRtiException& e);
// Throws the flavour's RTIinternalError with the text: what the RTI says to
// calls once the federate has lost its connection.
[[noreturn]] void DtThrowRtiInternalError(const DtString& text);

// Names as the flavour's RTI ambassador takes them.
#if defined(DtHLA13)
typedef std::string DtRtiName;
inline DtRtiName DtToRtiName(const char* s) { return s ? s : ""; }
#else
typedef std::wstring DtRtiName;
inline DtRtiName DtToRtiName(const char* s) { return DtToWString(s); }
#endif
