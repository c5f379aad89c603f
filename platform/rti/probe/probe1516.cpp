// qvRtiProbe-hla1516: the probe over the IEEE 1516-2000 API.
#include "../facade/facadeSupport.h"
#include "probeCommon.h"

#include <RTI/RTI1516.h>
#include <RTI1516fedTime.h>

#include <map>
#include <memory>
#include <sstream>

namespace {

using namespace rti1516;
using qvrti::facade::fromUtf8;
using qvrti::facade::toUtf8;

std::string text(const ObjectInstanceHandle& h) { return toUtf8(h.toString()); }

class Probe : public NullFederateAmbassador {
public:
  Probe(RTIambassador& rti, const probe::Options& o) : rti_(rti), options_(o) {}

  ObjectInstanceHandle own;
  bool provide = false;
  int reservation = 0;  // 1 reserved, -1 refused

  void objectInstanceNameReservationSucceeded(std::wstring const&) override { reservation = 1; }
  void objectInstanceNameReservationFailed(std::wstring const&) override { reservation = -1; }
  AttributeHandleSet subscribedAttributes;

  void discoverObjectInstance(ObjectInstanceHandle theObject, ObjectClassHandle theObjectClass,
                              std::wstring const& theObjectInstanceName) override {
    known_[theObject] = theObjectClass;
    probe::line("discover " + text(theObject) + " " +
                probe::simpleName(toUtf8(rti_.getObjectClassName(theObjectClass))) + " " +
                toUtf8(theObjectInstanceName));
    if (options_.request && !subscribedAttributes.empty())
      rti_.requestAttributeValueUpdate(theObject, subscribedAttributes, VariableLengthData());
  }

  void reflect(ObjectInstanceHandle theObject, AttributeHandleValueMap const& values) {
    std::string out = "reflect " + text(theObject);
    for (auto const& v : values)
      out += " " + toUtf8(rti_.getAttributeName(known_[theObject], v.first)) + "=" +
             probe::show(v.second.data(), v.second.size());
    probe::line(out);
  }
  void reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& v, VariableLengthData const&,
                              OrderType, TransportationType) override {
    reflect(o, v);
  }
  void reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& v, VariableLengthData const&,
                              OrderType, TransportationType, RegionHandleSet const&) override {
    reflect(o, v);
  }
  void reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& v, VariableLengthData const&,
                              OrderType, TransportationType, LogicalTime const&, OrderType) override {
    reflect(o, v);
  }
  void reflectAttributeValues(ObjectInstanceHandle o, AttributeHandleValueMap const& v, VariableLengthData const&,
                              OrderType, TransportationType, LogicalTime const&, OrderType,
                              RegionHandleSet const&) override {
    reflect(o, v);
  }

  void receive(InteractionClassHandle cls, ParameterHandleValueMap const& values) {
    std::string out = "interaction " + probe::simpleName(toUtf8(rti_.getInteractionClassName(cls)));
    for (auto const& v : values)
      out += " " + toUtf8(rti_.getParameterName(cls, v.first)) + "=" + probe::show(v.second.data(), v.second.size());
    probe::line(out);
  }
  void receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& v, VariableLengthData const&,
                          OrderType, TransportationType) override {
    receive(c, v);
  }
  void receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& v, VariableLengthData const&,
                          OrderType, TransportationType, RegionHandleSet const&) override {
    receive(c, v);
  }
  void receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& v, VariableLengthData const&,
                          OrderType, TransportationType, LogicalTime const&, OrderType) override {
    receive(c, v);
  }
  void receiveInteraction(InteractionClassHandle c, ParameterHandleValueMap const& v, VariableLengthData const&,
                          OrderType, TransportationType, LogicalTime const&, OrderType,
                          RegionHandleSet const&) override {
    receive(c, v);
  }

  void removeObjectInstance(ObjectInstanceHandle theObject, VariableLengthData const&, OrderType) override {
    known_.erase(theObject);
    probe::line("remove " + text(theObject));
  }
  void removeObjectInstance(ObjectInstanceHandle theObject, VariableLengthData const& tag, OrderType sent,
                            LogicalTime const&, OrderType) override {
    removeObjectInstance(theObject, tag, sent);
  }

  void provideAttributeValueUpdate(ObjectInstanceHandle theObject, AttributeHandleSet const&,
                                   VariableLengthData const&) override {
    if (own.isValid() && theObject == own) provide = true;
  }

private:
  RTIambassador& rti_;
  probe::Options options_;
  std::map<ObjectInstanceHandle, ObjectClassHandle> known_;
};

int run(const probe::Options& o) {
  probe::Run run(o);
  std::vector<std::wstring> args;
  std::unique_ptr<RTIambassador> rti = RTIambassadorFactory().createRTIambassador(args);
  Probe amb(*rti, o);
  std::wstring federation = fromUtf8(o.federation);
  if (o.create) {
    try {
      rti->createFederationExecution(federation, fromUtf8(o.foms.front()));
    } catch (const FederationExecutionAlreadyExists&) {
    }
  }
  FederateHandle me = rti->joinFederationExecution(fromUtf8(o.type), federation, amb,
                                                   LogicalTimeFactoryFactory::makeLogicalTimeFactory(L""),
                                                   LogicalTimeIntervalFactoryFactory::makeLogicalTimeIntervalFactory(L""));
  const qvrti::FomFlavour flavour = qvrti::FomFlavour::Ieee1516_2000;

  ObjectClassHandle pubClass;
  AttributeHandleSet pubAttributes;
  if (!o.publish.empty()) {
    pubClass = rti->getObjectClassHandle(fromUtf8(o.publish));
    auto names = o.attributes.empty() ? probe::fomMembers(o, flavour, o.publish, false) : o.attributes;
    for (const auto& a : names) pubAttributes.insert(rti->getAttributeHandle(pubClass, fromUtf8(a)));
    rti->publishObjectClassAttributes(pubClass, pubAttributes);
  }
  if (!o.subscribe.empty()) {
    ObjectClassHandle cls = rti->getObjectClassHandle(fromUtf8(o.subscribe));
    auto names = o.attributes.empty() || o.subscribe != o.publish ? probe::fomMembers(o, flavour, o.subscribe, false)
                                                                 : o.attributes;
    for (const auto& a : names) amb.subscribedAttributes.insert(rti->getAttributeHandle(cls, fromUtf8(a)));
    rti->subscribeObjectClassAttributes(cls, amb.subscribedAttributes, !o.passive);
  }
  InteractionClassHandle sendClass;
  std::vector<ParameterHandle> sendParameters;
  if (!o.send.empty()) {
    sendClass = rti->getInteractionClassHandle(fromUtf8(o.send));
    auto names = o.parameters.empty() ? probe::fomMembers(o, flavour, o.send, true) : o.parameters;
    for (const auto& p : names) sendParameters.push_back(rti->getParameterHandle(sendClass, fromUtf8(p)));
    rti->publishInteractionClass(sendClass);
  }
  if (!o.receive.empty()) rti->subscribeInteractionClass(rti->getInteractionClassHandle(fromUtf8(o.receive)), !o.passive);
  if (!o.publish.empty()) {
    if (o.object.empty()) {
      amb.own = rti->registerObjectInstance(pubClass);
    } else {
      // A name is reserved first; the answer comes as a callback.
      rti->reserveObjectInstanceName(fromUtf8(o.object));
      for (int i = 0; i < 200 && amb.reservation == 0; ++i) rti->evokeCallback(0.05);
      if (amb.reservation < 0) throw std::runtime_error("the name " + o.object + " is taken");
      amb.own = rti->registerObjectInstance(pubClass, fromUtf8(o.object));
    }
    probe::line("registered " + text(amb.own) + " " + toUtf8(rti->getObjectInstanceName(amb.own)));
  }
  // A round trip to the RTI: once it is back, the hub has taken the
  // declarations above.
  rti->deleteRegion(rti->createRegion(DimensionHandleSet()));
  probe::line("joined " + o.federation + " " + toUtf8(me.toString()));

  int counter = 0;
  auto update = [&](int n) {
    std::string value = std::to_string(n);
    if (amb.own.isValid()) {
      AttributeHandleValueMap values;
      for (auto const& a : pubAttributes) values[a] = VariableLengthData(value.data(), value.size());
      rti->updateAttributeValues(amb.own, values, VariableLengthData());
    }
    if (sendClass.isValid()) {
      ParameterHandleValueMap values;
      for (auto const& p : sendParameters) values[p] = VariableLengthData(value.data(), value.size());
      rti->sendInteraction(sendClass, values, VariableLengthData());
    }
  };
  try {
    while (run.going()) {
      if (run.updateDue()) {
        counter = run.sent();
        update(counter);
        probe::line("update " + std::to_string(counter));
      }
      if (amb.provide) {
        amb.provide = false;
        update(counter);
      }
      rti->evokeMultipleCallbacks(0.01, 0.05);
    }
  } catch (const RTIinternalError& e) {
    probe::line("lost " + toUtf8(e.what()));
    return probe::kLost;
  }
  rti->resignFederationExecution(DELETE_OBJECTS);
  try {
    rti->destroyFederationExecution(federation);
  } catch (const Exception&) {
  }
  probe::line("done");
  return probe::kOk;
}

}  // namespace

int main(int argc, char** argv) {
  probe::Options o = probe::parse(argc, argv);
  try {
    return run(o);
  } catch (const Exception& e) {
    std::ostringstream s;
    s << e;
    probe::line("error " + s.str());
  } catch (const std::exception& e) {
    probe::line(std::string("error ") + e.what());
  }
  return probe::kError;
}
