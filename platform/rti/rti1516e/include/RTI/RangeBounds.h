// The range of a region along one dimension: [lower, upper).
#ifndef RTI_RangeBounds_h
#define RTI_RangeBounds_h

#include <RTI/PlatformConfig.h>

namespace rti1516e {

class RangeBounds {
public:
  RangeBounds();
  RangeBounds(unsigned long lowerBound, unsigned long upperBound);
  ~RangeBounds() throw();
  RangeBounds(RangeBounds const& rhs);
  RangeBounds& operator=(RangeBounds const& rhs);

  unsigned long getLowerBound() const;
  unsigned long getUpperBound() const;
  void setLowerBound(unsigned long lowerBound);
  void setUpperBound(unsigned long upperBound);

private:
  unsigned long _lowerBound;
  unsigned long _upperBound;
};

}  // namespace rti1516e

#endif
