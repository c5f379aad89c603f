// What the FOM extension example adds to the RPR mapping at run time: the
// attribute "Mass" of "BaseEntity" and the parameter "Temperature" of
// "WeaponFire" (each an 8-byte network-order double), the entity state
// repository and fire interaction that carry them, and their coders.
#pragma once
#include <qvBinding.h>

class MyEntityStateRep : public DtEntityStateRepository {
public:
  MyEntityStateRep() : mass_(0.0f) {}
  MyEntityStateRep(const MyEntityStateRep& o) = default;
  MyEntityStateRep& operator=(const MyEntityStateRep& o) = default;
  ~MyEntityStateRep() override;

  // The creator the reflected entities and entity publishers are given.
  static DtEntityStateRepository* create();

  DtStateRepository* clone(bool copyState) const override;
  // The toolkit's entity print, then the Mass line on standard output.
  void printData() const override;

  void setMass(float mass) { mass_ = mass; }
  float mass() const { return mass_; }

private:
  float mass_;
};

class MyFireInteraction : public DtFireInteraction {
public:
  MyFireInteraction() : temperature_(0.0f) {}
  ~MyFireInteraction() override;

  // The creator of received "WeaponFire" interactions.
  static DtInteraction* create();

  // The toolkit's fire print, then the Temperature line on standard output.
  void printData() const override;

  void setTemperature(float temperature) { temperature_ = temperature; }
  float temperature() const { return temperature_; }

private:
  float temperature_;
};

// Size of the added values on the wire.
const int kExtensionValueSize = 8;

void encodeMass(DtStateRepository* rep, DtAttrHandleValuePairSet* pairs, const DtAttributeHandle& handle);
void decodeMass(DtStateRepository* rep, const DtAttrHandleValuePairSet& pairs, int index);
bool needMass(const DtStateRepository* current, const DtStateRepository* remote);
void encodeTemperature(DtInteraction* inter, DtParamHandleValuePairSet* pairs, const DtParameterHandle& handle);
void decodeTemperature(DtInteraction* inter, const DtParamHandleValuePairSet& pairs, int index);

// Registers the fire interaction creator and the coders above with a
// mapper; called once, right after the connection is made.
void configFomMapper(DtFomMapper* mapper);
