/*
 * Carries one extra float in each of two toolkit classes and moves it to and from the wire as an
 * 8-byte double. configFomMapper ties the coder functions to class and attribute or parameter
 * names, and the toolkit then calls them with base class pointers. Each coder finds its own type
 * by dynamic_cast and does nothing for other objects. Both directions go through putValue and
 * takeValue, so the two values share one wire form.
 */
#include "fomExtensions.h"
#include <algorithm>
#include <cstdio>
#include "../common/testValues.h"

// ---- State and interaction ----

MyEntityStateRep::~MyEntityStateRep() {}

DtEntityStateRepository* MyEntityStateRep::create() { return new MyEntityStateRep(); }

DtStateRepository* MyEntityStateRep::clone(bool copyState) const {
  // Without copyState the new object starts from the default constructor, with Mass 0 rather than
  // this object's value.
  return copyState ? new MyEntityStateRep(*this) : new MyEntityStateRep();
}

void MyEntityStateRep::printData() const {
  DtEntityStateRepository::printData();
  std::printf("Mass: %lf\n", static_cast<double>(mass_));
}

MyFireInteraction::~MyFireInteraction() {}

DtInteraction* MyFireInteraction::create() { return new MyFireInteraction(); }

void MyFireInteraction::printData() const {
  DtFireInteraction::printData();
  std::printf("Temperature: %lf\n", static_cast<double>(temperature_));
}

// ---- Coders ----

namespace {

template <class PairSet, class Handle>
void putValue(PairSet* pairs, const Handle& handle, float value) {
  // Widening is exact, so a float such as 215.0f comes back unchanged when takeValue narrows it
  // again.
  double d = value;
  char buf[kExtensionValueSize];
  testCopyNetwork(buf, &d, kExtensionValueSize);
  pairs->setValue(handle, buf, kExtensionValueSize);
  pairs->resetPosition();
}

// The value at index as a double: up to its first 8 bytes over 8 zero
// bytes, so a short value fills the front and a missing one reads as 0.
template <class PairSet>
float takeValue(const PairSet& pairs, int index) {
  char buf[kExtensionValueSize] = {};
  auto it = pairs.entryAt(index);
  if (it != pairs.end()) {
    // Bytes past the eighth are ignored, which keeps the copy inside buf; a length of 0 leaves the
    // zeros in place.
    int n = std::min(DtValueLength(it->second), kExtensionValueSize);
    if (n > 0) std::copy(DtValueBytes(it->second), DtValueBytes(it->second) + n, buf);
  }
  double d;
  testCopyNetwork(&d, buf, kExtensionValueSize);
  return static_cast<float>(d);
}

}  // namespace

void encodeMass(DtStateRepository* rep, DtAttrHandleValuePairSet* pairs, const DtAttributeHandle& handle) {
  // A repository of another type adds no pair at all, rather than a Mass of 0.
  if (MyEntityStateRep* my = dynamic_cast<MyEntityStateRep*>(rep)) putValue(pairs, handle, my->mass());
}

void decodeMass(DtStateRepository* rep, const DtAttrHandleValuePairSet& pairs, int index) {
  // An index without an entry yields 0, so the stored mass is then overwritten with 0, not kept.
  float mass = takeValue(pairs, index);
  if (MyEntityStateRep* my = dynamic_cast<MyEntityStateRep*>(rep)) my->setMass(mass);
}

// Tells whether Mass differs between the two states. If either one is not a MyEntityStateRep the
// answer is false, which matches encodeMass having nothing to write for such an object.
bool needMass(const DtStateRepository* current, const DtStateRepository* remote) {
  const MyEntityStateRep* a = dynamic_cast<const MyEntityStateRep*>(current);
  const MyEntityStateRep* b = dynamic_cast<const MyEntityStateRep*>(remote);
  // Written as "not equal" so that a NaN on either side counts as a change.
  return a && b && !(a->mass() == b->mass());
}

void encodeTemperature(DtInteraction* inter, DtParamHandleValuePairSet* pairs, const DtParameterHandle& handle) {
  if (MyFireInteraction* my = dynamic_cast<MyFireInteraction*>(inter)) putValue(pairs, handle, my->temperature());
}

void decodeTemperature(DtInteraction* inter, const DtParamHandleValuePairSet& pairs, int index) {
  float temperature = takeValue(pairs, index);
  if (MyFireInteraction* my = dynamic_cast<MyFireInteraction*>(inter)) my->setTemperature(temperature);
}

void configFomMapper(DtFomMapper* mapper) {
  // Makes received fire interactions MyFireInteraction objects; with the plain toolkit type the
  // cast in decodeTemperature would fail and the temperature would be dropped.
  mapper->interactionFactory()->addCreator("WeaponFire", &MyFireInteraction::create);
  mapper->interactionEncoderFactory()->addParameterEncoder("WeaponFire", "Temperature", encodeTemperature, true);
  mapper->interactionDecoderFactory()->addParameterDecoder("WeaponFire", "Temperature", decodeTemperature, true);
  // No creator for the entity state is set here: main gives MyEntityStateRep::create to the
  // reflected entities and the publisher, and without that the Mass coders find no matching type.
  mapper->stateEncoderFactory()->addAttributeEncoder("BaseEntity", "Mass", encodeMass, true);
  mapper->stateDecoderFactory()->addAttributeDecoder("BaseEntity", "Mass", decodeMass, true);
  mapper->stateEncoderFactory()->addChangeChecker("BaseEntity", "Mass", needMass, true);
}
