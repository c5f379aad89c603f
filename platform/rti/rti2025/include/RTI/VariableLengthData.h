// An opaque value: attribute and parameter values, user-supplied tags,
// encoded handles and times.
#ifndef RTI_VariableLengthData_h
#define RTI_VariableLengthData_h

#include <RTI/PlatformConfig.h>

#include <cstddef>

namespace rti1516_2025 {

typedef void (*VariableLengthDataDeleteFunction)(void* data);

class VariableLengthData {
public:
  VariableLengthData();
  // Copies the bytes.
  VariableLengthData(void const* inData, size_t inSize);
  VariableLengthData(VariableLengthData const& rhs);
  ~VariableLengthData();
  VariableLengthData& operator=(VariableLengthData const& rhs);

  void const* data() const;
  size_t size() const;

  // Copies the bytes.
  void setData(void const* inData, size_t inSize);
  // Refers to the caller's bytes, which must outlive this object or its next change.
  void setDataPointer(void* inData, size_t inSize);
  // Takes over the bytes: they are released with func, or with delete[] of
  // unsigned char when func is null.
  void takeDataPointer(void* inData, size_t inSize, VariableLengthDataDeleteFunction func = 0);

private:
  void release();
  void* _data;
  size_t _size;
  bool _owned;
  VariableLengthDataDeleteFunction _deleter;
};

}  // namespace rti1516_2025

#endif
