// qvRtiProbe-hla1516, -hla1516e and -hla4: the probe over the IEEE 1516
// APIs (one source, compiled once per flavour; QV_RTI_FLAVOUR names the
// standard's year).
#include "../facade/facadeSupport.h"
#include "probeCommon.h"

#include <RTI/NullFederateAmbassador.h>
#include <RTI/RTI1516.h>
#if QV_RTI_FLAVOUR == 2000
#include <RTI1516fedTime.h>
#endif

#include <map>
#include <memory>
#include <sstream>

namespace {

#if QV_RTI_FLAVOUR == 2000
using namespace rti1516;
// Runs one federate through a whole IEEE 1516 session, with the differences between the 2000, 2010
// and 2025 APIs settled by the preprocessor. run connects where the API has that step, joins,
// declares, registers, and then alternates between sending updates and evoking callbacks. Probe
// receives the callbacks; its many overloads funnel into discover, ReflectInfo, ReceiveInfo and
// remove, which print one line each. State flows back to run through Probe's public members:
// reservation, provide and lost. kFlavour tells the FOM reader which standard's file format to
// expect.
const qvrti::FomFlavour kFlavour = qvrti::FomFlavour::Ieee1516_2000;
#elif QV_RTI_FLAVOUR == 2010
using namespace rti1516e;
const qvrti::FomFlavour kFlavour = qvrti::FomFlavour::Ieee1516_2010;
#else
using namespace rti1516_2025;
const qvrti::FomFlavour kFlavour = qvrti::FomFlavour::Ieee1516_2025;
#endif
using qvrti::facade::fromUtf8;
using qvrti::facade::toUtf8;

// Handles are opaque here, so the RTI's own text stands for them. The registered, discover,
// reflect and remove lines all use it, which lets a reader match them by instance.
std::string text(const ObjectInstanceHandle& h) { return toUtf8(h.toString()); }

// Prints events as they come and leaves to run whatever needs a further step, such as sending
// values or ending the loop.
class Probe : public NullFederateAmbassador {
public:
  Probe(RTIambassador& rti, const probe::Options& o) : rti_(rti), options_(o) {}

  // A handle made by default is invalid, so isValid() tells whether an instance was registered; no
  // separate flag is needed.
  ObjectInstanceHandle own;
  // Set by the callback and cleared by the loop, so several requests within one evoke lead to a
  // single update.
  bool provide = false;
  // Stays false with the 2000 API, which has no connectionLost callback; there run learns of the
  // loss from an exception.
  bool lost = false;
  // 0 while no answer has come, which keeps run evoking callbacks.
  int reservation = 0;  // 1 reserved, -1 refused
  // Filled by run before it subscribes. When it is empty, discover asks for no values even with
  // --request.
  AttributeHandleSet subscribedAttributes;

#if QV_RTI_FLAVOUR != 2000
  // Prints at once, as the fault text is at hand only here. The loop then sees the flag, and run
  // returns kLost without resigning.
  void connectionLost(std::wstring const& faultDescription) override {
    lost = true;
    probe::line("lost " + toUtf8(faultDescription));
  }
#endif

  // The name can be ignored, since a run reserves at most one.
  void objectInstanceNameReservationSucceeded(std::wstring const&) override { reservation = 1; }
  void objectInstanceNameReservationFailed(std::wstring const&) override { reservation = -1; }

  // Shared by the discover callbacks of each flavour; text_ is what ends the line. The class is
  // stored first because ReflectInfo needs it to name attributes.
  void discover(ObjectInstanceHandle theObject, ObjectClassHandle theObjectClass, std::string const& text_) {
    known_[theObject] = theObjectClass;
    probe::line("discover " + text(theObject) + " " +
                probe::simpleName(toUtf8(rti_.getObjectClassName(theObjectClass))) + " " + text_);
    if (options_.request && !subscribedAttributes.empty())
      rti_.requestAttributeValueUpdate(theObject, subscribedAttributes, VariableLengthData());
  }
#if QV_RTI_FLAVOUR == 2025
  // Adds the producer, so a line ends like "Aircraft A1 by Blue", where the other flavours stop
  // after A1.
  void discoverObjectInstance(ObjectInstanceHandle theObject, ObjectClassHandle theObjectClass,
                              std::wstring const& theObjectInstanceName, FederateHandle producingFederate) override {
    discover(theObject, theObjectClass,
             toUtf8(theObjectInstanceName) + " by " + toUtf8(rti_.getFederateName(producingFederate)));
  }
#else
  void discoverObjectInstance(ObjectInstanceHandle theObject, ObjectClassHandle theObjectClass,
                              std::wstring const& theObjectInstanceName) override {
    discover(theObject, theObjectClass, toUtf8(theObjectInstanceName));
  }
#endif
#if QV_RTI_FLAVOUR == 2010
  // The 2010 API declares a second form that carries the producing federate. It forwards to the
  // first, so both print the same line.
  void discoverObjectInstance(ObjectInstanceHandle theObject, ObjectClassHandle theObjectClass,
                              std::wstring const& theObjectInstanceName, FederateHandle) override {
    discoverObjectInstance(theObject, theObjectClass, theObjectInstanceName);
  }
#endif

  // Must keep this name: the 2010 macro pastes it behind "Supplemental" to form the parameter type
  // SupplementalReflectInfo. The class comes from known_, as the callback brings only the instance
  // and its values.
  void ReflectInfo(ObjectInstanceHandle theObject, AttributeHandleValueMap const& values) {
    std::string out = "reflect " + text(theObject);
    for (auto const& v : values)
      out += " " + toUtf8(rti_.getAttributeName(known_[theObject], v.first)) + "=" +
             probe::show(v.second.data(), v.second.size());
    probe::line(out);
  }
  // Every form of the reflect and receive callbacks this flavour has.
#if QV_RTI_FLAVOUR == 2025
#define QV_PROBE_CALLBACKS(name, Handle, Values, what)                                                         \
  void name(Handle h, Values const& v, VariableLengthData const&, TransportationTypeHandle, FederateHandle,      \
            RegionHandleSet const*) override {                                                                  \
    what(h, v);                                                                                                 \
  }                                                                                                             \
  void name(Handle h, Values const& v, VariableLengthData const&, TransportationTypeHandle, FederateHandle,      \
            RegionHandleSet const*, LogicalTime const&, OrderType, OrderType, MessageRetractionHandle const*)     \
      override {                                                                                                \
    what(h, v);                                                                                                 \
  }
#elif QV_RTI_FLAVOUR == 2010
// The argument what serves twice: as the method to call, and, pasted by ##, as the end of a type
// name. ReceiveInfo thus yields both the call ReceiveInfo(h, v) and the type
// SupplementalReceiveInfo.
#define QV_PROBE_CALLBACKS(name, Handle, Values, what)                                                         \
  void name(Handle h, Values const& v, VariableLengthData const&, OrderType, TransportationType,                \
            Supplemental##what) override {                                                                      \
    what(h, v);                                                                                                 \
  }                                                                                                             \
  void name(Handle h, Values const& v, VariableLengthData const&, OrderType, TransportationType,                \
            LogicalTime const&, OrderType, Supplemental##what) override {                                       \
    what(h, v);                                                                                                 \
  }                                                                                                             \
  void name(Handle h, Values const& v, VariableLengthData const&, OrderType, TransportationType,                \
            LogicalTime const&, OrderType, MessageRetractionHandle, Supplemental##what) override {             \
    what(h, v);                                                                                                 \
  }
#else
#define QV_PROBE_CALLBACKS(name, Handle, Values, what)                                                         \
  void name(Handle h, Values const& v, VariableLengthData const&, OrderType, TransportationType) override {     \
    what(h, v);                                                                                                 \
  }                                                                                                             \
  void name(Handle h, Values const& v, VariableLengthData const&, OrderType, TransportationType,                \
            RegionHandleSet const&) override {                                                                  \
    what(h, v);                                                                                                 \
  }                                                                                                             \
  void name(Handle h, Values const& v, VariableLengthData const&, OrderType, TransportationType,                \
            LogicalTime const&, OrderType) override {                                                           \
    what(h, v);                                                                                                 \
  }                                                                                                             \
  void name(Handle h, Values const& v, VariableLengthData const&, OrderType, TransportationType,                \
            LogicalTime const&, OrderType, RegionHandleSet const&) override {                                   \
    what(h, v);                                                                                                 \
  }
#endif

  // Expands to a set of overrides that pass on only the handle and the values. Tag, order,
  // transport and time are dropped, so timed and untimed updates print alike.
  QV_PROBE_CALLBACKS(reflectAttributeValues, ObjectInstanceHandle, AttributeHandleValueMap, ReflectInfo)

  void ReceiveInfo(InteractionClassHandle cls, ParameterHandleValueMap const& values) {
    // Like ReflectInfo, this method's name is part of a 2010 type name and can't be changed alone.
    // The parameters are looked up in the class the callback itself brings.
    std::string out = "interaction " + probe::simpleName(toUtf8(rti_.getInteractionClassName(cls)));
    for (auto const& v : values)
      out += " " + toUtf8(rti_.getParameterName(cls, v.first)) + "=" + probe::show(v.second.data(), v.second.size());
    probe::line(out);
  }
  QV_PROBE_CALLBACKS(receiveInteraction, InteractionClassHandle, ParameterHandleValueMap, ReceiveInfo)

  void remove(ObjectInstanceHandle theObject) {
    // Ends what discover began: from here on the map no longer holds the instance.
    known_.erase(theObject);
    probe::line("remove " + text(theObject));
  }
#if QV_RTI_FLAVOUR == 2025
  // The remove overloads differ only in what they ignore; each hands the bare instance to remove.
  void removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, FederateHandle) override { remove(o); }
  void removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, FederateHandle, LogicalTime const&,
                            OrderType, OrderType, MessageRetractionHandle const*) override {
    remove(o);
  }
#elif QV_RTI_FLAVOUR == 2010
  void removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, OrderType,
                            SupplementalRemoveInfo) override {
    remove(o);
  }
  void removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, OrderType, LogicalTime const&,
                            OrderType, SupplementalRemoveInfo) override {
    remove(o);
  }
  void removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, OrderType, LogicalTime const&,
                            OrderType, MessageRetractionHandle, SupplementalRemoveInfo) override {
    remove(o);
  }
#else
  void removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, OrderType) override { remove(o); }
  void removeObjectInstance(ObjectInstanceHandle o, VariableLengthData const&, OrderType, LogicalTime const&,
                            OrderType) override {
    remove(o);
  }
#endif

  void provideAttributeValueUpdate(ObjectInstanceHandle theObject, AttributeHandleSet const&,
                                   VariableLengthData const&) override {
    // Without a registered instance own is invalid and the request is ignored. Otherwise it is
    // only noted, and run's loop sends the values after the evoke returns.
    if (own.isValid() && theObject == own) provide = true;
  }

private:
  // Borrowed from run, whose unique_ptr is declared before the Probe and so outlives it.
  RTIambassador& rti_;
  probe::Options options_;
  // Class of each instance, from its discover to its remove.
  std::map<ObjectInstanceHandle, ObjectClassHandle> known_;
};

// Returns kOk after an orderly end and kLost when the connection goes; other failures leave as
// exceptions for main to print.
int run(const probe::Options& o) {
  probe::Run run(o);
#if QV_RTI_FLAVOUR == 2000
  // The 2000 factory wants a list of arguments and gets an empty one. This API has no connect step
  // either: the Probe is handed over when joining.
  std::vector<std::wstring> args;
  std::unique_ptr<RTIambassador> rti = RTIambassadorFactory().createRTIambassador(args);
  Probe amb(*rti, o);
#else
  std::unique_ptr<RTIambassador> rti = RTIambassadorFactory().createRTIambassador();
  Probe amb(*rti, o);
  // With HLA_EVOKED callbacks arrive only inside the evoke calls, on this thread, so Probe's plain
  // members need no lock.
  rti->connect(amb, HLA_EVOKED);
#endif
  std::wstring federation = fromUtf8(o.federation);
  std::vector<std::wstring> modules;
  for (const auto& f : o.foms) modules.push_back(fromUtf8(f));
  if (o.create) {
    try {
#if QV_RTI_FLAVOUR == 2000
      // The 2000 API takes a single FOM document, so only the first file counts, while the later
      // APIs get the whole list. front() is valid because parse refuses an empty list when create
      // is set.
      rti->createFederationExecution(federation, modules.front());
#else
      rti->createFederationExecution(federation, modules);
#endif
    } catch (const FederationExecutionAlreadyExists&) {
    }
  }
#if QV_RTI_FLAVOUR == 2000
  // The 2000 API joins with a federate type but no name, so --name has no effect here.
  FederateHandle me = rti->joinFederationExecution(fromUtf8(o.type), federation, amb,
                                                   LogicalTimeFactoryFactory::makeLogicalTimeFactory(L""),
                                                   LogicalTimeIntervalFactoryFactory::makeLogicalTimeIntervalFactory(L""));
#else
  // Without --name the shorter form is used and the RTI picks a name.
  FederateHandle me = o.name.empty() ? rti->joinFederationExecution(fromUtf8(o.type), federation)
                                     : rti->joinFederationExecution(fromUtf8(o.name), fromUtf8(o.type), federation);
#endif
  const qvrti::FomFlavour flavour = kFlavour;

  // Stays invalid without --publish; registration further down depends on the same option.
  ObjectClassHandle pubClass;
  AttributeHandleSet pubAttributes;
  if (!o.publish.empty()) {
    pubClass = rti->getObjectClassHandle(fromUtf8(o.publish));
    // A list given by option wins; otherwise the FOM files supply the names, and fomMembers throws
    // if none of them declares the class.
    auto names = o.attributes.empty() ? probe::fomMembers(o, flavour, o.publish, false) : o.attributes;
    for (const auto& a : names) pubAttributes.insert(rti->getAttributeHandle(pubClass, fromUtf8(a)));
    rti->publishObjectClassAttributes(pubClass, pubAttributes);
  }
  if (!o.subscribe.empty()) {
    ObjectClassHandle cls = rti->getObjectClassHandle(fromUtf8(o.subscribe));
    // The option's list is meant for the published class, so it is used only if the subscribed
    // class is the same. With -p Aircraft -s Vehicle -a Speed, Vehicle gets the attributes from
    // its FOM, not Speed.
    auto names = o.attributes.empty() || o.subscribe != o.publish ? probe::fomMembers(o, flavour, o.subscribe, false)
                                                                 : o.attributes;
    for (const auto& a : names) amb.subscribedAttributes.insert(rti->getAttributeHandle(cls, fromUtf8(a)));
    // The last argument means active, hence the negation; the interaction subscription below does
    // the same.
    rti->subscribeObjectClassAttributes(cls, amb.subscribedAttributes, !o.passive);
  }
  // Also the switch for sending: update leaves interactions out while this handle is invalid.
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
    // Registration comes after publishing, which HLA demands. Without --object the RTI invents the
    // name, and no reservation is needed.
    if (o.object.empty()) {
      amb.own = rti->registerObjectInstance(pubClass);
    } else {
      // A name is reserved first; the answer comes as a callback.
      rti->reserveObjectInstanceName(fromUtf8(o.object));
      // The answer can arrive only while callbacks are evoked. Each round waits up to 0.05 s, so
      // 200 rounds come to about 10 s at most.
      for (int i = 0; i < 200 && amb.reservation == 0; ++i) rti->evokeCallback(0.05);
      // Thrown past the loop to main, which prints it as an error line and returns kError.
      if (amb.reservation < 0) throw std::runtime_error("the name " + o.object + " is taken");
      amb.own = rti->registerObjectInstance(pubClass, fromUtf8(o.object));
    }
    // The name is read back from the RTI, as it may be one the RTI chose.
    probe::line("registered " + text(amb.own) + " " + toUtf8(rti->getObjectInstanceName(amb.own)));
  }
  // A round trip to the RTI: once it is back, the hub has taken the
  // declarations above.
  rti->deleteRegion(rti->createRegion(DimensionHandleSet()));
  // Follows the round trip, so whoever waits for this line can rely on the declarations being in
  // place. A publishing probe prints its registered line first.
  probe::line("joined " + o.federation + " " + toUtf8(me.toString()));

  // Last value sent. It is still 0 if a request for values comes before the first update.
  int counter = 0;
  // Writes n as decimal text into each published attribute and sent parameter: n = 12 becomes the
  // two bytes "12", with no terminating zero.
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
  // 2000 reports a lost connection as an exception from the evoke.
  try {
    // Two ways out: going() turns false for a normal end, lost for a broken connection. They are
    // told apart after the loop.
    while (run.going() && !amb.lost) {
      if (run.updateDue()) {
        // updateDue has already counted this update, so with --updates 5 the values run from 1 to
        // 5.
        counter = run.sent();
        update(counter);
        probe::line("update " + std::to_string(counter));
      }
      // Repeats the latest value for whoever asked; it adds nothing to the count and prints no
      // update line.
      if (amb.provide) {
        amb.provide = false;
        update(counter);
      }
      // Delivers the callbacks and also serves as the loop's pause, so that it doesn't spin while
      // no update is due.
      rti->evokeMultipleCallbacks(0.01, 0.05);
    }
  } catch (const RTIinternalError& e) {
    // From 2010 on a loss is reported by callback, so this exception is an ordinary error: main
    // prints it and the status is 1. With 2000 it stands for the loss itself, and the status is 3.
    if (QV_RTI_FLAVOUR != 2000) throw;
    probe::line("lost " + toUtf8(e.what()));
    return probe::kLost;
  }
  // Must come before the resignation, which needs a live connection.
  if (amb.lost) return probe::kLost;
  // Deletes the probe's instance as it resigns, so subscribers get a remove.
  rti->resignFederationExecution(DELETE_OBJECTS);
  try {
    // Refused while other federates are still joined. The error is dropped, so each probe may try
    // and the last one to leave succeeds.
    rti->destroyFederationExecution(federation);
  } catch (const Exception&) {
  }
#if QV_RTI_FLAVOUR != 2000
  // Comes last, because the standard refuses to disconnect a federate that is still joined.
  rti->disconnect();
#endif
  probe::line("done");
  return probe::kOk;
}

}  // namespace

// Bad options end the process inside parse, before the try. Both handlers fall through to the same
// kError, whether the RTI or the probe itself threw.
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
