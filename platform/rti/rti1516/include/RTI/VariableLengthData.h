// An opaque value: attribute and parameter values, user-supplied tags,
// encoded handles.
#ifndef RTI_VariableLengthData_h
#define RTI_VariableLengthData_h

#include <RTI/PlatformConfig.h>

namespace rti1516 {

class VariableLengthData {
public:
  VariableLengthData();
  // Copies the bytes.
  VariableLengthData(void const* inData, unsigned long inSize);
  VariableLengthData(VariableLengthData const& rhs);
  ~VariableLengthData();
  VariableLengthData& operator=(VariableLengthData const& rhs);

  void const* data() const;
  unsigned long size() const;

  // Copies the bytes.
  void setData(void const* inData, unsigned long inSize);
  // Refers to the caller's bytes, which must outlive this object or its next change.
  void setDataPointer(void* inData, unsigned long inSize);
  // Takes over bytes allocated with new[] (unsigned char).
  void takeDataPointer(void* inData, unsigned long inSize);

private:
  void release();
  void* _data;
  unsigned long _size;
  bool _owned;
};

}  // namespace rti1516

#endif
