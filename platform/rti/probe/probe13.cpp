// qvRtiProbe-hla13: the probe over the HLA 1.3 API.
#include "probeCommon.h"

#include <NullFederateAmbassador.hh>
#include <RTI.hh>
#include <fedtime.hh>

#include <map>
#include <memory>
#include <sstream>

namespace {

// Runs one federate through a whole HLA 1.3 session: create, join, declare, register, then a loop
// of updates and ticks, and at last resign and destroy. run drives the calls; Probe prints what
// the RTI calls back and leaves in its public members what the loop must act on. Attribute names
// can be looked up only with the object's class, so known_ keeps that class from discover to
// remove. Names come from the RTI as char arrays the caller owns: take copies one and frees it
// with delete[], so it must be given no other kind of pointer.
std::string take(char* name) {
  std::string s = name ? name : "";
  delete[] name;
  return s;
}

class Probe : public NullFederateAmbassador {
public:
  Probe(RTI::RTIambassador& rti, const probe::Options& o) : rti_(rti), options_(o) {}

  // Means something only while hasOwn is true; run sets both when it registers the instance.
  RTI::ObjectHandle own = 0;
  bool hasOwn = false;
  // Raised by the callback, cleared by run's loop. Several requests within one tick thus lead to a
  // single update.
  bool provide = false;
  RTI::ObjectClassHandle subscribed = 0;
  // Stays null without --subscribe, hence the test before it is used in the discover callback.
  std::unique_ptr<RTI::AttributeHandleSet> subscribedAttributes;

  void discoverObjectInstance(RTI::ObjectHandle theObject, RTI::ObjectClassHandle theObjectClass,
                              const char* theObjectName) override {
    // Stored before anything else, as later reflects name their attributes through this entry.
    known_[theObject] = theObjectClass;
    probe::line("discover " + std::to_string(theObject) + " " +
                probe::simpleName(take(rti_.getObjectClassName(theObjectClass))) + " " + theObjectName);
    if (options_.request && subscribedAttributes)
      rti_.requestObjectAttributeValueUpdate(theObject, *subscribedAttributes);
  }

  // Gathers the whole callback into one line, such as "reflect 7 Speed=3 Heading=3". The value
  // pointer refers to memory the set keeps, so unlike the names it must not go through take.
  void reflectAttributeValues(RTI::ObjectHandle theObject, const RTI::AttributeHandleValuePairSet& theAttributes,
                              const char*) override {
    std::string out = "reflect " + std::to_string(theObject);
    for (RTI::ULong i = 0; i < theAttributes.size(); ++i) {
      RTI::ULong length = 0;
      char* value = theAttributes.getValuePointer(i, length);
      out += " " + take(rti_.getAttributeName(theAttributes.getHandle(i), known_[theObject])) + "=" +
             probe::show(value, length);
    }
    probe::line(out);
  }
  // Drops the time and the retraction handle, so timed and untimed updates print alike.
  void reflectAttributeValues(RTI::ObjectHandle theObject, const RTI::AttributeHandleValuePairSet& theAttributes,
                              const RTI::FedTime&, const char* theTag, RTI::EventRetractionHandle) override {
    reflectAttributeValues(theObject, theAttributes, theTag);
  }

  // Needs no stored class, since the callback itself brings the one its parameters are looked up
  // in.
  void receiveInteraction(RTI::InteractionClassHandle theInteraction,
                          const RTI::ParameterHandleValuePairSet& theParameters, const char*) override {
    std::string out = "interaction " + probe::simpleName(take(rti_.getInteractionClassName(theInteraction)));
    for (RTI::ULong i = 0; i < theParameters.size(); ++i) {
      RTI::ULong length = 0;
      char* value = theParameters.getValuePointer(i, length);
      out += " " + take(rti_.getParameterName(theParameters.getHandle(i), theInteraction)) + "=" +
             probe::show(value, length);
    }
    probe::line(out);
  }
  void receiveInteraction(RTI::InteractionClassHandle theInteraction,
                          const RTI::ParameterHandleValuePairSet& theParameters, const RTI::FedTime&,
                          const char* theTag, RTI::EventRetractionHandle) override {
    receiveInteraction(theInteraction, theParameters, theTag);
  }

  void removeObjectInstance(RTI::ObjectHandle theObject, const char*) override {
    known_.erase(theObject);
    probe::line("remove " + std::to_string(theObject));
  }
  void removeObjectInstance(RTI::ObjectHandle theObject, const RTI::FedTime&, const char* theTag,
                            RTI::EventRetractionHandle) override {
    removeObjectInstance(theObject, theTag);
  }

  // Only notes the request, and only for the probe's own instance; the values go out from run's
  // loop once tick has returned.
  void provideAttributeValueUpdate(RTI::ObjectHandle theObject, const RTI::AttributeHandleSet&) override {
    if (hasOwn && theObject == own) provide = true;
  }

private:
  // Borrowed: run declares the RTI ambassador ahead of the Probe, so it is destroyed after it.
  RTI::RTIambassador& rti_;
  probe::Options options_;
  std::map<RTI::ObjectHandle, RTI::ObjectClassHandle> known_;
};

// Returns kOk after an orderly end and kLost when the RTI fails inside the loop; other exceptions
// pass on to main.
int run(const probe::Options& o) {
  probe::Run run(o);
  RTI::RTIambassador rti;
  Probe amb(rti, o);
  if (o.create) {
    try {
      // front() is valid because parse refuses an empty FOM list when create is set. Probes may
      // start in any order: the first creates the federation, the others land in the empty handler
      // and just join.
      rti.createFederationExecution(o.federation.c_str(), o.foms.front().c_str());
    } catch (const RTI::FederationExecutionAlreadyExists&) {
    }
  }
  // The process id keeps probes on one machine apart, for example qvRtiProbe-4711.
  std::string name = o.name.empty() ? "qvRtiProbe-" + std::to_string(getpid()) : o.name;
  RTI::FederateHandle me = rti.joinFederationExecution(name.c_str(), o.federation.c_str(), &amb);

  RTI::ObjectClassHandle pubClass = 0;
  std::unique_ptr<RTI::AttributeHandleSet> pubAttributes(RTI::AttributeHandleSetFactory::create(4));
  if (!o.publish.empty()) {
    pubClass = rti.getObjectClassHandle(o.publish.c_str());
    // A list given by option wins over the FOM files. fomMembers throws when none of them declares
    // the class, which ends the probe with an error line.
    auto names = o.attributes.empty() ? probe::fomMembers(o, qvrti::FomFlavour::Hla13, o.publish, false)
                                      : o.attributes;
    for (const auto& a : names) pubAttributes->add(rti.getAttributeHandle(a.c_str(), pubClass));
    rti.publishObjectClass(pubClass, *pubAttributes);
  }
  if (!o.subscribe.empty()) {
    amb.subscribed = rti.getObjectClassHandle(o.subscribe.c_str());
    amb.subscribedAttributes.reset(RTI::AttributeHandleSetFactory::create(4));
    // The option's list is used only when both classes are the same. With -p Aircraft -s Vehicle
    // -a Speed, Speed alone is published, while Vehicle is subscribed with the attributes its FOM
    // declares.
    auto names = o.attributes.empty() || o.subscribe != o.publish
                     ? probe::fomMembers(o, qvrti::FomFlavour::Hla13, o.subscribe, false)
                     : o.attributes;
    for (const auto& a : names) amb.subscribedAttributes->add(rti.getAttributeHandle(a.c_str(), amb.subscribed));
    // This parameter asks whether the subscription is active, so passive is turned round.
    rti.subscribeObjectClassAttributes(amb.subscribed, *amb.subscribedAttributes,
                                       o.passive ? RTI::RTI_FALSE : RTI::RTI_TRUE);
  }
  RTI::InteractionClassHandle sendClass = 0;
  std::vector<RTI::ParameterHandle> sendParameters;
  if (!o.send.empty()) {
    sendClass = rti.getInteractionClassHandle(o.send.c_str());
    auto names = o.parameters.empty() ? probe::fomMembers(o, qvrti::FomFlavour::Hla13, o.send, true) : o.parameters;
    for (const auto& p : names) sendParameters.push_back(rti.getParameterHandle(p.c_str(), sendClass));
    rti.publishInteractionClass(sendClass);
  }
  if (!o.receive.empty())
    rti.subscribeInteractionClass(rti.getInteractionClassHandle(o.receive.c_str()),
                                  o.passive ? RTI::RTI_FALSE : RTI::RTI_TRUE);
  // Registration must follow publishObjectClass, as HLA lets a federate register only instances of
  // classes it publishes.
  if (!o.publish.empty()) {
    amb.own = o.object.empty() ? rti.registerObjectInstance(pubClass)
                               : rti.registerObjectInstance(pubClass, o.object.c_str());
    amb.hasOwn = true;
    probe::line("registered " + std::to_string(amb.own) + " " + take(rti.getObjectInstanceName(amb.own)));
  }
  // A round trip to the RTI: once it is back, the hub has taken the
  // declarations above (a FED file without routing space skips it).
  try {
    rti.deleteRegion(rti.createRegion(0, 1));
  } catch (const RTI::SpaceNotDefined&) {
  }
  probe::line("joined " + o.federation + " " + std::to_string(me));

  int counter = 0;
  // Gives each attribute and parameter the same decimal text: n = 12 goes out as the two bytes
  // "12", without a terminating zero.
  auto update = [&](int n) {
    std::string value = std::to_string(n);
    if (amb.hasOwn) {
      std::unique_ptr<RTI::AttributeHandleValuePairSet> values(RTI::AttributeSetFactory::create(4));
      for (RTI::ULong i = 0; i < pubAttributes->size(); ++i)
        values->add(pubAttributes->getHandle(i), value.data(), static_cast<RTI::ULong>(value.size()));
      rti.updateAttributeValues(amb.own, *values, "");
    }
    if (sendClass) {
      std::unique_ptr<RTI::ParameterHandleValuePairSet> values(RTI::ParameterSetFactory::create(4));
      for (auto p : sendParameters) values->add(p, value.data(), static_cast<RTI::ULong>(value.size()));
      rti.sendInteraction(sendClass, *values, "");
    }
  };
  try {
    while (run.going()) {
      if (run.updateDue()) {
        // updateDue has already counted this update, so the first value is 1; a request answered
        // before that sends 0.
        counter = run.sent();
        update(counter);
        probe::line("update " + std::to_string(counter));
      }
      // Repeats the last value without counting towards --updates and without an update line.
      if (amb.provide) {
        amb.provide = false;
        update(counter);
      }
      // Delivers the callbacks and also paces the loop, which would otherwise spin between
      // updates.
      rti.tick(0.01, 0.05);
    }
  } catch (const RTI::RTIinternalError& e) {
    // An internal error here is taken as the loss of the connection, so resign and destroy are
    // skipped. The reason may be null.
    probe::line(std::string("lost ") + (e._reason ? e._reason : ""));
    return probe::kLost;
  }
  // Deletes the registered instance along with the resignation, so subscribers see it removed.
  rti.resignFederationExecution(RTI::DELETE_OBJECTS);
  try {
    // Fails as long as other federates are joined; the error is dropped, and the last one to leave
    // succeeds.
    rti.destroyFederationExecution(o.federation.c_str());
  } catch (const RTI::Exception&) {
  }
  probe::line("done");
  return probe::kOk;
}

}  // namespace

// parse stays outside the try because it ends the process itself on bad options. What run throws
// becomes one error line and status kError.
int main(int argc, char** argv) {
  probe::Options o = probe::parse(argc, argv);
  try {
    return run(o);
  } catch (const RTI::Exception& e) {
    std::ostringstream s;
    s << e;
    probe::line("error " + s.str());
  } catch (const std::exception& e) {
    probe::line(std::string("error ") + e.what());
  }
  return probe::kError;
}
