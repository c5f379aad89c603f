// What the stand-in RTI's core tests share: a callback recorder that writes
// one line per callback, and the paths of the test FOMs.
#pragma once

#include <qvrti/federate.h>

#include <string>
#include <vector>

#ifndef RTI_TEST_FOM_DIR
#error "RTI_TEST_FOM_DIR must name tests/rti/fom"
#endif

// Joins the compile-time directory and the name with a slash and does not look at the disk, so a
// test can also ask for a path that does not exist.
inline std::string testFom(const std::string& name) { return std::string(RTI_TEST_FOM_DIR) + "/" + name; }

// Records callbacks as lines: "discover 1 Vehicle V1", "reflect 1 Position=a",
// "receive Fire Target=x", "remove 1", "provide 1 3,4", "in 1 3", "out 1 3",
// "reserved N", "notreserved N", "lost text". Reads names through the
// federate it belongs to.
class Recorder : public qvrti::FederateCallbacks {
public:
  // Keeps a reference and calls nothing on the federate, so it may be built before the join; the
  // federate must outlive the recorder.
  explicit Recorder(qvrti::Federate& federate) : f_(federate) {}

  std::vector<std::string> lines;
  // Whole copies of what was delivered, for checks on fields the text lines leave out, such as
  // tag, producer and time.
  std::vector<qvrti::Reflection> reflections;
  std::vector<qvrti::ReceivedInteraction> interactions;

  // Drops what was recorded so far.
  void clear() {
    lines.clear();
    reflections.clear();
    interactions.clear();
  }

  // Every line ends in a newline, the last one too; with nothing recorded the result is empty.
  std::string joined() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }

  void objectInstanceNameReservationSucceeded(const std::string& name) override { lines.push_back("reserved " + name); }
  void objectInstanceNameReservationFailed(const std::string& name) override { lines.push_back("notreserved " + name); }
  void discoverObjectInstance(qvrti::ObjectInstanceHandle object, qvrti::ObjectClassHandle cls,
                              const std::string& name, qvrti::FederateHandle) override {
    // The class is the one passed to the callback, so an Aircraft seen through a Vehicle
    // subscription is written as Vehicle. The false asks for the short name, without the root.
    lines.push_back("discover " + std::to_string(object) + " " + f_.getObjectClassName(cls, false) + " " + name);
  }
  void reflectAttributeValues(const qvrti::Reflection& r) override {
    // A reflection names its object but no class, so attribute names are looked up in the class
    // the instance is known as here; the instance must have been discovered already.
    qvrti::ObjectClassHandle cls = f_.getKnownObjectClassHandle(r.object);
    std::string s = "reflect " + std::to_string(r.object);
    for (const auto& v : r.values) s += " " + f_.getAttributeName(cls, v.first) + "=" + v.second;
    lines.push_back(s);
    reflections.push_back(r);
  }
  void receiveInteraction(const qvrti::ReceivedInteraction& r) override {
    std::string s = "receive " + f_.getInteractionClassName(r.interactionClass, false);
    for (const auto& v : r.values) s += " " + f_.getParameterName(r.interactionClass, v.first) + "=" + v.second;
    lines.push_back(s);
    interactions.push_back(r);
  }
  void removeObjectInstance(const qvrti::Removal& r) override { lines.push_back("remove " + std::to_string(r.object)); }
  void provideAttributeValueUpdate(qvrti::ObjectInstanceHandle object, const qvrti::AttributeSet& attrs,
                                   const qvrti::Bytes& tag) override {
    // The tag is added after a space if there is one, so a request with an empty tag ends in the
    // attribute names.
    lines.push_back("provide " + std::to_string(object) + " " + names(object, attrs) + (tag.empty() ? "" : " " + tag));
  }
  void attributesInScope(qvrti::ObjectInstanceHandle object, const qvrti::AttributeSet& attrs) override {
    lines.push_back("in " + std::to_string(object) + " " + names(object, attrs));
  }
  void attributesOutOfScope(qvrti::ObjectInstanceHandle object, const qvrti::AttributeSet& attrs) override {
    lines.push_back("out " + std::to_string(object) + " " + names(object, attrs));
  }
  void connectionLost(const std::string& reason) override { lines.push_back("lost " + reason); }

private:
  // Attribute names in the order of the set, joined by commas without a space, as in
  // "Position,Speed".
  std::string names(qvrti::ObjectInstanceHandle object, const qvrti::AttributeSet& attrs) const {
    qvrti::ObjectClassHandle cls = f_.getKnownObjectClassHandle(object);
    std::string s;
    for (auto a : attrs) s += (s.empty() ? "" : ",") + f_.getAttributeName(cls, a);
    return s;
  }
  qvrti::Federate& f_;
};
