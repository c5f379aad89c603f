#include <cmath>
#include <qvhla/entityPublisher.h>

void DtEntityPublisher::setDfltRotationThreshold(double radians) {
  DtThresholder::theDfltRotThresh = radians;
  DtThresholder::theDfltTraceRotThresh = 2.0 * std::cos(radians) + 1.0;
}

void DtEntityPublisher::setDfltTranslationThreshold(double metres) { DtThresholder::theDfltTransThresh = metres; }
