#include <cmath>
#include <qvhla/entityPublisher.h>
#include <qvhla/fomDescription.h>
#include <qvhla/hlaStateDecoder.h>
#include <qvhla/hlaStateEncoder.h>

void DtEntityPublisher::setDfltRotationThreshold(double radians) {
  DtThresholder::theDfltRotThresh = radians;
  DtThresholder::theDfltTraceRotThresh = 2.0 * std::cos(radians) + 1.0;
}

void DtEntityPublisher::setDfltTranslationThreshold(double metres) { DtThresholder::theDfltTransThresh = metres; }

bool DtEntityPublisher::setHlaObject(const DtString& className, DtHlaStateEncoder* encoder,
                                     DtHlaStateDecoder* decoder, const DtString& objectName,
                                     const DtRegionSet* regions) {
  const bool ok = DtObjectPublisher::setHlaObject(className, encoder, decoder, objectName, regions);
  hasSpatial_ = hasParts_ = false;
  DtHlaStateEncoder* enc = this->encoder();
  if (enc && enc->classDesc()) {
    // These two follow the thresholds instead of their change checkers.
    hasSpatial_ = enc->classDesc()->attributeHandle("Spatial", spatial_) && enc->lookup(spatial_);
    hasParts_ = enc->classDesc()->attributeHandle("ArticulatedParametersArray", parts_) && enc->lookup(parts_);
    if (hasSpatial_) enc->removeChecker(spatial_);
    if (hasParts_) enc->removeChecker(parts_);
  }
  return ok;
}

void DtEntityPublisher::dueAttributes(double now, DtAttributeHandleSet& changed, DtAttributeHandleSet& drifted) {
  DtObjectPublisher::dueAttributes(now, changed, drifted);
  if (hasSpatial_) {
    if (esr_->algorithm() != remote_->algorithm())
      drifted.insert(spatial_);
    else if (esr_->algorithm() == DtDrOther)
      changed.insert(spatial_);  // nothing to extrapolate: sent when its value changes
    else if (esr_->thresholder().exceeded(*remote_, *esr_, now))
      drifted.insert(spatial_);
  }
  if (hasParts_ && partsDrifted(now)) drifted.insert(parts_);
}

// The parts are compared as the others read them: the encoding may leave
// out what the list holds (the parent of a part, for one).
bool DtEntityPublisher::partsDrifted(double now) {
  if (esr_->articulatedPartList().count() == 0 && esr_->attachedPartList().count() == 0 &&
      remote_->articulatedPartList().count() == 0 && remote_->attachedPartList().count() == 0)
    return false;
  if (!decoder()) return true;
  if (!partsSeen_) partsSeen_.reset(static_cast<DtEntityStateRepository*>(esr_->clone(false)));
  partsSeen_->articulatedPartList().clear();
  partsSeen_->attachedPartList().clear();
  partsSeen_->setTimeStamp(now);
  DtAttributeHandleSet which;
  which.insert(parts_);
  DtAttrHandleValuePairSet pairs;
  encoder()->encode(esr_, pairs, &which);
  decoder()->decode(partsSeen_.get(), pairs);
  return esr_->thresholder().partsExceeded(*remote_, *partsSeen_, now);
}

void DtEntityPublisher::noteSent(double now, const DtAttrHandleValuePairSet& pairs) {
  // The others stamp what they receive with its arrival: parts sent now
  // move on from now, and Spatial is extrapolated from now.
  const double spatialTime = remote_->timeStamp();
  remote_->setTimeStamp(now);
  if (hasParts_ && pairs.find(parts_)) {
    // The array sent is every part there is now.
    remote_->articulatedPartList().clear();
    remote_->attachedPartList().clear();
  }
  DtObjectPublisher::noteSent(now, pairs);
  if (!hasSpatial_ || !pairs.find(spatial_)) remote_->setTimeStamp(spatialTime);
}
