// The remote drawer: what it sends for each operation (recorded through a
// custom sender and decoded back as a viewer would), its registry and
// ownership, its failures, and its connections over loopback UDP.
// Ports 23700-23799.
#include <capture.h>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <signature.h>
#include <memory>
#include <qv/exception.h>
#include <qvdis/exerciseConn.h>
#include <qvdis/inetAddr.h>
#include <qvdis/inetSocket.h>
#include <sstream>
#include <string>
#include <vector>
#include <vistrelControl.h>

namespace {

typedef DtVdcAttributeTemplateObject AT;
typedef std::vector<std::string> Lines;

const int kExercise = 3;
// Sender and viewer differ, so a drawer that mixed them up would fail the sender comparison in
// Recorder::take().
const DtEntityIdentifier kSender(4, 5, 6);
const DtEntityIdentifier kViewer(1, 2, 3);

// One line per PDU: draw type, object id and what else its class carries.
std::string summary(DtVistrelControlPdu& pdu) {
  // The draw type number leads each line, so two classes that print the same fields still differ:
  // a show command for object 7 gives "2513 obj=7 layer=0", a hide gives "2512 obj=7 layer=0". A
  // PDU of another class gives a fixed text instead of failing here, and the caller's comparison
  // with the expected lines then fails.
  DtVistrelDrawControlPdu* draw = dynamic_cast<DtVistrelDrawControlPdu*>(&pdu);
  if (!draw) return "not a draw PDU";
  std::ostringstream s;
  s << static_cast<unsigned int>(draw->type()) << " obj=" << static_cast<unsigned int>(draw->objectId());
  if (DtVdcCommandPdu* c = dynamic_cast<DtVdcCommandPdu*>(draw)) {
    s << " layer=" << static_cast<unsigned int>(c->layerId());
  } else if (DtVdcAttributePdu* a = dynamic_cast<DtVdcAttributePdu*>(draw)) {
    s << " group=" << static_cast<unsigned int>(a->attributeGroupId()) << " '" << a->name().c_str() << "'";
    // The range flag shares its byte with flashing: only a bar has a range.
    if (a->hasRange() && static_cast<unsigned int>(a->type()) == 2575) {
      s << " range=" << a->rangeMin() << ".." << a->rangeMax();
    }
  } else if (DtVdcAttributeUpdatePdu* u = dynamic_cast<DtVdcAttributeUpdatePdu*>(draw)) {
    s << " group=" << static_cast<unsigned int>(u->groupId()) << " x=" << u->valueX() << " y=" << u->valueY();
    // Text is appended only when there is some, so a purely numeric update ends after y, as in
    // "x=42.5 y=0".
    if (!u->text().empty()) s << " '" << u->text().c_str() << "'";
  } else if (DtVdcTextPdu* t = dynamic_cast<DtVdcTextPdu*>(draw)) {
    s << " '" << t->text().c_str() << "'";
  } else if (DtVdcLayerPdu* l = dynamic_cast<DtVdcLayerPdu*>(draw)) {
    s << " '" << l->name().c_str() << "'";
  } else {
    s << " (unexpected class)";
  }
  return s.str();
}

// Decodes the bytes as a viewer would, from an exact-size heap copy.
std::unique_ptr<DtVistrelControlPdu> decode(const std::vector<unsigned char>& bytes) {
  // The heap block is exactly as long as the datagram, so a decoder that reads past the end leaves
  // the allocation, where a memory checker can report it. The original vector could have spare
  // capacity that hides such a read.
  const int n = static_cast<int>(bytes.size());
  std::unique_ptr<unsigned char[]> buf(new unsigned char[n]);
  std::memcpy(buf.get(), bytes.data(), n);
  DtBufferPlaceHolder holder(buf.get(), n);
  DtPdu* pdu = DtVistrelControlPdu::create(reinterpret_cast<const DtNetPduHeader*>(buf.get()), &holder, nullptr);
  DtVistrelControlPdu* control = dynamic_cast<DtVistrelControlPdu*>(pdu);
  // When create() returns a PDU of some other kind, the cast yields null and the object would leak
  // unless it is deleted through the base pointer. The caller then gets an empty pointer, which
  // take() reports as "undecodable".
  if (!control) delete pdu;
  return std::unique_ptr<DtVistrelControlPdu>(control);
}

// Keeps every datagram it is handed, checks each as it comes and gives the
// summaries since the last take().
struct Recorder : DtCustomRemoteControlSender {
  std::vector<std::vector<unsigned char>> sent;
  // Index of the first datagram not yet summarised. Nothing is erased from sent, so a test can
  // still ask whether anything at all was sent.
  size_t taken = 0;
  DtEntityIdentifier expectedSender = kSender;

  // Copies the bytes, because the buffer belongs to the caller, and returns the full length as a
  // complete send would.
  int send(const unsigned char* bytes, int length) override {
    EXPECT_GE(length, 12);
    sent.emplace_back(bytes, bytes + length);
    return length;
  }

  Lines take() {
    Lines lines;
    for (; taken < sent.size(); ++taken) {
      // Bytes 8 and 9 hold the length with the high byte first: 0x01 and 0x04 mean 260. It must
      // equal the number of bytes handed to send(), so neither a truncated nor a padded datagram
      // passes.
      const std::vector<unsigned char>& b = sent[taken];
      // The length given is the PDU's own.
      EXPECT_EQ(static_cast<size_t>(b[8] << 8 | b[9]), b.size());
      std::unique_ptr<DtVistrelControlPdu> pdu = decode(b);
      if (!pdu) {
        // The loop still advances past a datagram that fails to decode, so it yields one line and
        // is not seen again by the next take().
        lines.push_back("undecodable");
        continue;
      }
      EXPECT_EQ(DtEntityIdentifier(pdu->senderId()), expectedSender);
      // The drawer writes no viewer id.
      EXPECT_EQ(DtEntityIdentifier(pdu->viewerId()), DtEntityIdentifier(0, 0, 0));
      DtVistrelDrawControlPdu* draw = dynamic_cast<DtVistrelDrawControlPdu*>(pdu.get());
      if (draw) {
        EXPECT_EQ(draw->paramVersion(), 1);
      }
      lines.push_back(summary(*pdu));
    }
    return lines;
  }
};

// Draw objects that note their deletion.
struct CountedLayer : DtVdcDrawLayerObject {
  // Borrowed from the test and written to by the destructor, so the vector must be declared before
  // the drawer that may delete this object.
  std::vector<unsigned>* deleted;
  CountedLayer(unsigned id, std::vector<unsigned>* d) : DtVdcDrawLayerObject(id, "layer"), deleted(d) {}
  // Reads the id at the moment of deletion, so an object renumbered from 5 to 6 is noted as 6.
  ~CountedLayer() override { deleted->push_back(id()); }
};

struct CountedTemplate : DtVdcAttributeGroupTemplateObject {
  std::vector<unsigned>* deleted;
  CountedTemplate(unsigned id, std::vector<unsigned>* d)
      : DtVdcAttributeGroupTemplateObject(id, "Status"), deleted(d) {}
  ~CountedTemplate() override { deleted->push_back(id()); }
};

// Template 10: 11 "Speed" single value, 12 "Fuel" bar 0..100.
DtVdcAttributeGroupTemplateObject* newTemplate(unsigned id = 10) {
  // The caller owns the result until it is passed to a drawer's add(), and the template in turn
  // owns the two attribute templates created on it. The overload taking two doubles makes the bar
  // with its range, sent as 2575, where the single value goes out as 2574.
  DtVdcAttributeGroupTemplateObject* t = new DtVdcAttributeGroupTemplateObject(id, "Status");
  t->createAttributeTemplate(11, "Speed", AT::DtVdcSingleValue);
  t->createAttributeTemplate(12, "Fuel", 0.0, 100.0);
  return t;
}

// The group keeps using the template it is built over, so t has to live as long as the group does.
// The group starts with a value entry for each of the template's attributes, which the update
// tests then set.
DtVdcAttributeGroupObject* newGroup(unsigned id, DtVdcAttributeGroupTemplateObject* t) {
  return new DtVdcAttributeGroupObject(id, t, DtVdc3DAttachPoint(DtEntityIdentifier(7, 8, 9)), DtVector64(0, 0, 10),
                                       DtVdcColor::DtVdcGreen, false);
}

// Runs f and returns a copy of the DtException it throws, so that a test can look at several of
// its fields. If nothing is thrown, the failure is recorded and an empty exception is returned,
// which lets the caller's remaining expectations run. An exception of another type passes through.
template <class F>
DtException thrownBy(F f) {
  try {
    f();
  } catch (const DtException& e) {
    return e;
  }
  ADD_FAILURE() << "no exception";
  return DtException("");
}

TEST(RemoteDrawer, NextIdCountsUpFromFirstIdAndWraps) {
  // Declared ahead of the drawer here and in the tests below, so it is destroyed later: a drawer
  // that still holds objects sends their removals through the recorder from its destructor.
  Recorder r;
  DtVistrelRemoteDrawer drawer(&r, kSender, kViewer, 100);
  EXPECT_EQ(drawer.nextId(), 100u);
  EXPECT_EQ(drawer.nextId(), 101u);
  EXPECT_EQ(drawer.nextId(), 102u);
  DtVistrelRemoteDrawer last(&r, kSender, kViewer, 0xFFFFFFFFu);
  // The counter is a 32-bit unsigned value: after 0xFFFFFFFF comes 0, which is handed out like any
  // other id. Taking ids sends nothing.
  EXPECT_EQ(last.nextId(), 0xFFFFFFFFu);
  EXPECT_EQ(last.nextId(), 0u);
  EXPECT_TRUE(r.sent.empty());
  EXPECT_EQ(DtVistrelRemoteDrawer::SEND_TO_ALL, DtEntityIdentifier(0, 0, 0));
}

// One add() gives three PDUs. The attribute templates carry the template's id 10 as their group,
// and the template itself comes first with group 0. Only the template is registered, so lookup()
// does not find 11 or 12.
TEST(RemoteDrawer, AddOfATemplateSendsItAndItsAttributeTemplatesInCreationOrder) {
  Recorder r;
  DtVistrelRemoteDrawer drawer(&r, kSender, kViewer, 1);
  DtVdcAttributeGroupTemplateObject* t = newTemplate();
  drawer.add(t);
  EXPECT_EQ(r.take(), Lines({"2571 obj=10 group=0 'Status'", "2574 obj=11 group=10 'Speed'",
                             "2575 obj=12 group=10 'Fuel' range=0..100"}));
  EXPECT_EQ(drawer.lookup(10), t);
  EXPECT_EQ(drawer.lookup(11), nullptr);
  EXPECT_EQ(drawer.lookup(12), nullptr);
}

// An update sends the group's own PDU each time and then one 2581 PDU per changed value. Value 12
// is set before 11 here, yet 11 goes out first, so the order comes from the ids and not from the
// calls. Sending clears the dirty marks, and the second update therefore carries no values until
// 11 is set again.
TEST(RemoteDrawer, UpdateOfAGroupSendsOnlyDirtyValuesInAscendingIdOrder) {
  Recorder r;
  DtVistrelRemoteDrawer drawer(&r, kSender, kViewer, 1);
  DtVdcAttributeGroupTemplateObject* t = newTemplate();
  drawer.add(t);
  r.take();
  DtVdcAttributeGroupObject* g = newGroup(20, t);
  drawer.add(g);
  EXPECT_EQ(r.take(), Lines({"2572 obj=20 group=10 ''"}));

  g->setValueBarAttributeValue(12, 80.0);
  g->setNumericAttributeValue(11, 42.5);
  g->setFlashing(true);
  drawer.update(g);
  EXPECT_EQ(r.take(), Lines({"2572 obj=20 group=10 ''", "2581 obj=11 group=20 x=42.5 y=0",
                             "2581 obj=12 group=20 x=80 y=0"}));
  // The summary does not print the flashing flag, so it is read from the group's own PDU instead.
  EXPECT_TRUE(dynamic_cast<DtVdcAttachablePdu&>(*g->pdu()).flashing());
  EXPECT_FALSE(g->attributeValueMap()[11]->dirty());
  EXPECT_FALSE(g->attributeValueMap()[12]->dirty());

  drawer.update(g);
  EXPECT_EQ(r.take(), Lines({"2572 obj=20 group=10 ''"}));
  g->setNumericAttributeValue(11, 1.0);
  drawer.update(20u);
  EXPECT_EQ(r.take(), Lines({"2572 obj=20 group=10 ''", "2581 obj=11 group=20 x=1 y=0"}));
}

// The value map is the client's: an entry left without a value is skipped.
TEST(RemoteDrawer, UpdateOfAGroupSkipsAnEntryWithoutValue) {
  Recorder r;
  // This template is never added to the drawer, so the test keeps ownership. It is declared first
  // and so outlives the group, which is deleted explicitly at the end.
  std::unique_ptr<DtVdcAttributeGroupTemplateObject> t(newTemplate());
  DtVistrelRemoteDrawer drawer(&r, kSender, kViewer, 1);
  DtVdcAttributeGroupObject* g = newGroup(20, t.get());
  drawer.add(g);
  // The old value is deleted before its slot is set to null, since overwriting the pointer would
  // leak it. Update must step over the null and still send 12, while reading value 11 through the
  // group throws.
  delete g->attributeValueMap()[11];
  g->attributeValueMap()[11] = nullptr;
  g->setValueBarAttributeValue(12, 5.0);
  drawer.update(g);
  EXPECT_EQ(r.take(), Lines({"2572 obj=20 group=10 ''", "2572 obj=20 group=10 ''", "2581 obj=12 group=20 x=5 y=0"}));
  EXPECT_THROW(g->numericAttributeValue(11), DtException);
  // Unregistering comes before the delete; otherwise the drawer's destructor would delete the
  // group a second time.
  drawer.remove(20);
  delete g;
}

// Commands go out whether or not the object is registered; the attribute
// commands pick their type by what the group id names.
struct CommandCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*call)(DtVistrelRemoteDrawer&);
  const char* sent;
};

// GoogleTest finds this function by its name and uses it to print the parameter, in place of a
// dump of the struct's bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class DrawerCommand : public testing::TestWithParam<CommandCase> {};

// Registers template 10 and group 20, then discards what those adds sent, so that exactly one PDU
// may remain. The attribute cases depend on these two ids: the same attribute 11 gives 2516 when
// the first argument is 20, a group, and 2517 when it is 10, a template.
TEST_P(DrawerCommand, SendsOneCommandPdu) {
  Recorder r;
  DtVistrelRemoteDrawer drawer(&r, kSender, kViewer, 1);
  DtVdcAttributeGroupTemplateObject* t = newTemplate();
  drawer.add(t);
  drawer.add(newGroup(20, t));
  r.take();
  GetParam().call(drawer);
  EXPECT_EQ(r.take(), Lines({GetParam().sent}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawerCommand,
    testing::Values(
        CommandCase{"show", [](DtVistrelRemoteDrawer& d) { d.show(7); }, "2513 obj=7 layer=0"},
        CommandCase{"hide", [](DtVistrelRemoteDrawer& d) { d.hide(7); }, "2512 obj=7 layer=0"},
        CommandCase{"showRegistered", [](DtVistrelRemoteDrawer& d) { d.show(20); }, "2513 obj=20 layer=0"},
        CommandCase{"addToLayer", [](DtVistrelRemoteDrawer& d) { d.addToLayer(5, 9); }, "2514 obj=5 layer=9"},
        CommandCase{"removeFromLayer", [](DtVistrelRemoteDrawer& d) { d.removeFromLayer(5, 9); },
                    "2515 obj=5 layer=9"},
        CommandCase{"showAttributeOfGroup", [](DtVistrelRemoteDrawer& d) { d.showAttribute(20, 11); },
                    "2516 obj=11 layer=20"},
        CommandCase{"showAttributeOfTemplate", [](DtVistrelRemoteDrawer& d) { d.showAttribute(10, 11); },
                    "2517 obj=11 layer=10"},
        CommandCase{"hideAttributeOfGroup", [](DtVistrelRemoteDrawer& d) { d.hideAttribute(20, 12); },
                    "2518 obj=12 layer=20"},
        CommandCase{"hideAttributeOfTemplate", [](DtVistrelRemoteDrawer& d) { d.hideAttribute(10, 12); },
                    "2519 obj=12 layer=10"}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// A successful remove sends one 2511 command and returns the pointer. An unknown id, or a second
// remove of the same one, returns null and sends nothing. Update differs: for an id that is not
// registered it throws, also without sending.
TEST(RemoteDrawer, RemoveHandsTheObjectBackAndAnUnknownIdSendsNothing) {
  Recorder r;
  std::vector<unsigned> deleted;
  DtVistrelRemoteDrawer drawer(&r, kSender, kViewer, 1);
  EXPECT_EQ(drawer.remove(99), nullptr);
  EXPECT_TRUE(r.take().empty());

  CountedLayer* layer = new CountedLayer(5, &deleted);
  drawer.add(layer);
  EXPECT_EQ(r.take(), Lines({"2590 obj=5 'layer'"}));
  EXPECT_EQ(drawer.remove(5), layer);
  EXPECT_EQ(r.take(), Lines({"2511 obj=5 layer=0"}));
  EXPECT_EQ(drawer.lookup(5), nullptr);
  EXPECT_EQ(drawer.remove(5), nullptr);
  EXPECT_TRUE(r.take().empty());

  DtException e = thrownBy([&] { drawer.update(5u); });
  EXPECT_EQ(e.text(), "DtException: vdc object not found");
  EXPECT_EQ(signatureKey(e.function().str()), signatureKey("virtual void DtVistrelRemoteDrawer::update(unsigned int)"));
  EXPECT_EQ(e.file(), "vdcRemoteDrawer.cpp");
  // The reported line number is part of the expectation, so moving that throw within
  // vdcRemoteDrawer.cpp means changing the number here too.
  EXPECT_EQ(e.line(), 169);
  EXPECT_TRUE(r.take().empty());

  // The caller owns it again.
  EXPECT_TRUE(deleted.empty());
  delete layer;
}

// Removing a template removes its own attribute templates where they are
// registered, and nothing that merely shares one of their ids.
TEST(RemoteDrawer, RemoveOfATemplateTakesOnlyItsOwnAttributeTemplates) {
  Recorder r;
  std::vector<unsigned> deleted;
  DtVdcAttributeGroupTemplateObject* t = newTemplate();
  {
    DtVistrelRemoteDrawer drawer(&r, kSender, kViewer, 1);
    drawer.add(t);
    // Attribute template 11 is registered under its own id besides being owned by template 10,
    // while id 12 goes to an unrelated layer. Removing 10 must therefore send 2511 for 11 and then
    // for 10, and leave 12 alone: the match is on the object, not on the number.
    DtVdcAttributeTemplateObject* speed = t->attributeTemplate(11);
    drawer.add(speed);
    CountedLayer* other = new CountedLayer(12, &deleted);
    drawer.add(other);
    r.take();

    EXPECT_EQ(drawer.remove(10), t);
    EXPECT_EQ(r.take(), Lines({"2511 obj=11 layer=0", "2511 obj=10 layer=0"}));
    EXPECT_EQ(drawer.lookup(11), nullptr);
    EXPECT_EQ(drawer.lookup(12), other);
    // This also frees attribute template 11. The drawer must have dropped it by now, or its
    // destructor would reach a deleted object.
    delete t;  // with its attribute templates
  }
  EXPECT_EQ(r.take(), Lines({"2511 obj=12 layer=0"}));
  EXPECT_EQ(deleted, std::vector<unsigned>({12}));
}

// Show and hide accept an id that is not registered, but the attribute commands have to look the
// group up to pick their type. With 20 unknown they throw before anything is sent.
TEST(RemoteDrawer, AttributeCommandOfAnUnknownGroupThrows) {
  Recorder r;
  DtVistrelRemoteDrawer drawer(&r, kSender, kViewer, 1);
  struct {
    void (DtVistrelRemoteDrawer::*call)(unsigned, unsigned);
    const char* function;
  } cases[] = {
      {&DtVistrelRemoteDrawer::showAttribute,
       "virtual void DtVistrelRemoteDrawer::showAttribute(unsigned int, unsigned int)"},
      {&DtVistrelRemoteDrawer::hideAttribute,
       "virtual void DtVistrelRemoteDrawer::hideAttribute(unsigned int, unsigned int)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    DtException e = thrownBy([&] { (drawer.*c.call)(20, 11); });
    EXPECT_EQ(e.text(), "DtException: vdc object not found");
    EXPECT_EQ(signatureKey(e.function().str()), signatureKey(c.function));
    EXPECT_EQ(e.file(), "vdcRemoteDrawer.cpp");
  }
  EXPECT_TRUE(r.take().empty());
}

TEST(RemoteDrawer, WithoutSendMechanismEverySendThrows) {
  // The cast selects the constructor that takes a custom sender, here a null one.
  DtVistrelRemoteDrawer drawer(static_cast<DtCustomRemoteControlSender*>(nullptr), kSender, kViewer, 1);
  DtVdcCommandPdu pdu;
  pdu.setObjectId(DtNetU32(3u));
  DtException e = thrownBy([&] { drawer.sendDrawControlPdu(pdu); });
  EXPECT_EQ(e.text(), "DtException: No send mechanism in VistrelRemoteDrawer");
  EXPECT_EQ(signatureKey(e.function().str()), signatureKey("virtual void DtVistrelRemoteDrawer::sendDrawControlPdu(DtVistrelDrawControlPdu&)"));
  EXPECT_EQ(e.file(), "vdcRemoteDrawer.cpp");
  EXPECT_EQ(e.line(), 199);
  // Only the sender id was written.
  EXPECT_EQ(DtEntityIdentifier(pdu.senderId()), kSender);
  EXPECT_EQ(static_cast<unsigned int>(pdu.objectId()), 3u);

  std::vector<unsigned> deleted;
  CountedLayer* layer = new CountedLayer(5, &deleted);
  EXPECT_THROW(drawer.add(layer), DtException);
  EXPECT_EQ(drawer.lookup(5), layer);  // an add that failed to send still registers
  // The exception replaces the return value, so the caller gets no pointer back from this remove.
  // The test can delete the layer afterwards only because it kept its own pointer.
  EXPECT_THROW(drawer.remove(5), DtException);
  EXPECT_EQ(drawer.lookup(5), nullptr);  // and a remove still unregisters
  delete layer;
  EXPECT_THROW(drawer.show(1), DtException);
}

// Objects were added as 3, 1, 20, 5, and the removals go out as 1, 3, 5, 20. Attribute template 5
// is of a class that notes nothing, so it is missing from deleted; a second deletion of it would
// show only as a crash or under a memory checker.
TEST(RemoteDrawer, DestructorRemovesSmallestIdFirstAndDeletesWhatItHolds) {
  Recorder r;
  std::vector<unsigned> deleted;
  DtVdcAttributeGroupTemplateObject* t = new CountedTemplate(20, &deleted);
  t->createAttributeTemplate(5, "Speed", AT::DtVdcSingleValue);
  {
    DtVistrelRemoteDrawer drawer(&r, kSender, kViewer, 1);
    drawer.add(new CountedLayer(3, &deleted));
    drawer.add(new CountedLayer(1, &deleted));
    drawer.add(t);
    // Owned by its template as well: the drawer must not delete it.
    drawer.add(t->attributeTemplate(5));
    r.take();
  }
  EXPECT_EQ(r.take(), Lines({"2511 obj=1 layer=0", "2511 obj=3 layer=0", "2511 obj=5 layer=0",
                             "2511 obj=20 layer=0"}));
  EXPECT_EQ(deleted, std::vector<unsigned>({1, 3, 20}));
}

TEST(RemoteDrawer, DestructorWithoutSendMechanismWarnsAndStillDeletes) {
  std::vector<unsigned> deleted;
  NotifyCapture warn(DtWarn);
  DtNotifyLevelGuard level(1);
  {
    Recorder r;
    std::unique_ptr<DtVistrelRemoteDrawer> drawer(
        new DtVistrelRemoteDrawer(static_cast<DtCustomRemoteControlSender*>(nullptr), kSender, kViewer, 1));
    DtVdcAttributeGroupTemplateObject* t = new CountedTemplate(10, &deleted);
    t->createAttributeTemplate(11, "Speed", AT::DtVdcSingleValue);
    // Each of these adds throws but still registers its object, so the destructor finds three of
    // them. Deleted then lists 10 and 30, while 11 goes with its template.
    EXPECT_THROW(drawer->add(t), DtException);
    EXPECT_THROW(drawer->add(t->attributeTemplate(11)), DtException);
    EXPECT_THROW(drawer->add(new CountedLayer(30, &deleted)), DtException);
    // The destructor has to swallow the send failure and turn it into a warning. A destructor is
    // noexcept by default, so an exception that escaped would end the whole test program instead
    // of failing this line.
    EXPECT_NO_THROW(drawer.reset());
  }
  EXPECT_EQ(deleted, std::vector<unsigned>({10, 30}));
  EXPECT_NE(warn.text().find("No send mechanism in VistrelRemoteDrawer"), std::string::npos);
}

// Adding the same pointer again must not delete it, while adding a different object under the same
// id deletes the earlier one. Both still send, so the three adds give three equal PDUs.
TEST(RemoteDrawer, AddOverAnIdInUseDoesNotOrphanTheEarlierObject) {
  Recorder r;
  std::vector<unsigned> deleted;
  {
    DtVistrelRemoteDrawer drawer(&r, kSender, kViewer, 1);
    CountedLayer* first = new CountedLayer(5, &deleted);
    CountedLayer* second = new CountedLayer(5, &deleted);
    drawer.add(first);
    drawer.add(first);  // the same object again
    EXPECT_TRUE(deleted.empty());
    drawer.add(second);
    EXPECT_EQ(deleted, std::vector<unsigned>({5}));
    EXPECT_EQ(drawer.lookup(5), second);
    EXPECT_EQ(r.take(), Lines(3, "2590 obj=5 'layer'"));

    // A replaced template stays alive for the groups built over it.
    DtVdcAttributeGroupTemplateObject* oldTemplate = new CountedTemplate(10, &deleted);
    oldTemplate->createAttributeTemplate(11, "Speed", AT::DtVdcSingleValue);
    drawer.add(oldTemplate);
    DtVdcAttributeGroupObject* g = newGroup(20, oldTemplate);
    drawer.add(g);
    // Group 20 is built over the old template, so replacing id 10 must not delete that template
    // yet: setting value 11 below still relies on it. It is deleted with the drawer, which is why
    // 10 appears at the end of deleted, after the second layer's 5. Just one removal is sent for
    // id 10, although two templates had it.
    drawer.add(newTemplate(10));
    g->setNumericAttributeValue(11, 2.0);
    drawer.update(20u);
    r.take();
    EXPECT_EQ(deleted, std::vector<unsigned>({5}));
  }
  EXPECT_EQ(r.take(), Lines({"2511 obj=5 layer=0", "2511 obj=10 layer=0", "2511 obj=20 layer=0"}));
  EXPECT_EQ(deleted, std::vector<unsigned>({5, 5, 10}));
}

// The drawer has the layer under 5 when its id becomes 6. Adding it again must drop the old entry;
// with both kept, the destructor would send two removals and delete the layer twice.
TEST(RemoteDrawer, ARenumberedObjectAddedAgainIsRegisteredOnce) {
  Recorder r;
  std::vector<unsigned> deleted;
  {
    DtVistrelRemoteDrawer drawer(&r, kSender, kViewer, 1);
    CountedLayer* layer = new CountedLayer(5, &deleted);
    drawer.add(layer);
    layer->setId(6);
    drawer.add(layer);
    EXPECT_EQ(drawer.lookup(5), nullptr);
    EXPECT_EQ(drawer.lookup(6), layer);
    r.take();
  }
  EXPECT_EQ(r.take(), Lines({"2511 obj=6 layer=0"}));
  EXPECT_EQ(deleted, std::vector<unsigned>({6}));
}

// ---------------------------------------------------------------------------
// Over loopback UDP: a second connection plays the viewer.

bool drainUntil(DtExerciseConn& conn, const std::vector<std::string>& seen, size_t count, double seconds = 3.0) {
  // The deadline uses the steady clock, which does not jump when the system time is set. The
  // callbacks run inside drainInput() and append to seen, so its size is read again on each pass.
  // Waiting for input in steps of at most 0.05 seconds avoids a busy loop. The result is false if
  // fewer than count lines came in time.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (seen.size() < count && std::chrono::steady_clock::now() < end) {
    conn.drainInput(-1.0, 0);
    if (seen.size() < count && conn.socket()) conn.socket()->waitForInput(0.05);
  }
  return seen.size() >= count;
}

// The two vectors grow together, so the same index in each belongs to the same PDU.
struct ViewerLog {
  Lines lines;
  std::vector<DtEntityIdentifier> senders;
};

// Copies what it needs into the log and keeps no pointer to the PDU. userData must be the
// ViewerLog that was given to addCallback().
void viewerSaw(DtVistrelControlPdu* pdu, void* userData) {
  ViewerLog* log = static_cast<ViewerLog*>(userData);
  log->lines.push_back(summary(*pdu));
  log->senders.push_back(DtEntityIdentifier(pdu->senderId()));
}

class Viewer {
public:
  explicit Viewer(int port) : conn_(port, kExercise, 9, 9, &status_) {
    DtVistrelControlPdu::addCallback(&conn_, viewerSaw, &log_);
  }
  // Removal needs the same connection, function and user data as the registration. It runs in the
  // destructor body, while both members still exist; log_ is declared last and is thus destroyed
  // before conn_.
  ~Viewer() { DtVistrelControlPdu::removeCallback(&conn_, viewerSaw, &log_); }
  bool ok() const { return status_ == DtExerciseConn::DtINIT_SUCCESS; }
  bool waitFor(size_t count) { return drainUntil(conn_, log_.lines, count); }
  ViewerLog& log() { return log_; }

private:
  // Must stay above conn_. Members are initialised in declaration order, so the default is in
  // place before the connection's constructor stores its outcome through the pointer. Below conn_,
  // the default would overwrite that outcome and ok() would be false.
  DtExerciseConn::InitializationStatus status_ = DtExerciseConn::DtINIT_BAD_ARGUMENT;
  DtExerciseConn conn_;
  ViewerLog log_;
};

TEST(RemoteDrawerNet, ClientConnectionCarriesEveryPduStampedWithItsAddress) {
  const int port = 23701;
  // The viewer is open before the client sends, since a UDP datagram without a receiver is lost
  // and not repeated.
  Viewer viewer(port);
  ASSERT_TRUE(viewer.ok());
  DtExerciseConn conn(port, kExercise, 3, 7);
  {
    // The inner block ends the drawer before the comparison, so its removals for 1, 10 and 20 are
    // among the fourteen PDUs waited for. This constructor takes no sender id: the PDUs carry
    // 3:7:0, from the connection's site 3 and application 7.
    DtVistrelRemoteDrawer drawer(&conn, kViewer, 1);
    DtVdcAttributeGroupTemplateObject* t = newTemplate();
    drawer.add(t);
    DtVdcAttributeGroupObject* g = newGroup(20, t);
    drawer.add(g);
    g->setBmpAttributeValue(11, "ignored");  // a number attribute sends x only
    g->setNumericAttributeValue(11, 12.5);
    drawer.update(20u);
    drawer.showAttribute(20, 11);
    drawer.addToLayer(20, 2);
    drawer.hide(20);
    // A changed attribute reaches the PDU at the next send.
    DtVdcText3DObject* label =
        new DtVdcText3DObject(drawer.nextId(), "Alpha", DtVdc3DAttachPoint(DtEntityIdentifier(7, 8, 9)), DtVector64(),
                              DtVdcColor::DtVdcWhite, false);
    drawer.add(label);
    label->setText("Bravo");
    drawer.update(label->id());
  }
  // The drawer's end removes what it held; the client's connection stays.
  const Lines expected = {"2571 obj=10 group=0 'Status'",
                          "2574 obj=11 group=10 'Speed'",
                          "2575 obj=12 group=10 'Fuel' range=0..100",
                          "2572 obj=20 group=10 ''",
                          "2572 obj=20 group=10 ''",
                          "2581 obj=11 group=20 x=12.5 y=0",
                          "2516 obj=11 layer=20",
                          "2514 obj=20 layer=2",
                          "2512 obj=20 layer=0",
                          "2562 obj=1 'Alpha'",
                          "2562 obj=1 'Bravo'",
                          "2511 obj=1 layer=0",
                          "2511 obj=10 layer=0",
                          "2511 obj=20 layer=0"};
  ASSERT_TRUE(viewer.waitFor(expected.size()));
  EXPECT_EQ(viewer.log().lines, expected);
  for (const DtEntityIdentifier& s : viewer.log().senders) EXPECT_EQ(s, DtEntityIdentifier(3, 7, 0));
  EXPECT_EQ(conn.simulationAddress(), DtSimulationAddress(3, 7));
  // The drawer only borrowed the connection, so a send on it must still succeed after the drawer
  // is gone.
  DtVdcCommandPdu after;
  EXPECT_GT(conn.send(after), 0);
}

struct OwnedCase {
  const char* name;
  int port;
  int kind;  // 0 ports, 1 address, 2 socket
};

void PrintTo(const OwnedCase& c, std::ostream* os) { *os << c.name; }

class DrawerOwnedConnection : public testing::TestWithParam<OwnedCase> {};

// Here the drawer makes its own connection in one of three ways, and each must stamp site 4 and
// application 5 as sender 4:5:0. The cases use separate ports, so datagrams of one cannot reach
// the viewer of another.
TEST_P(DrawerOwnedConnection, SendsStampedWithSiteAndApplication) {
  const OwnedCase& c = GetParam();
  Viewer viewer(c.port);
  ASSERT_TRUE(viewer.ok());
  // Declared before the drawer, so that an early return also destroys the drawer first. The drawer
  // uses the socket but does not own it.
  std::unique_ptr<DtInetSocket> socket;
  std::unique_ptr<DtVistrelRemoteDrawer> drawer;
  switch (c.kind) {
    case 0:
      drawer.reset(new DtVistrelRemoteDrawer(c.port, kExercise, 4, 5, kViewer, 1));
      break;
    case 1:
      drawer.reset(new DtVistrelRemoteDrawer(c.port, DtInetAddr("127.255.255.255"), kExercise, 4, 5, kViewer, 1));
      break;
    default:
      socket.reset(new DtInetUdpSocket(DtInetEndpoint(DtInetAddr("127.255.255.255"), c.port)));
      drawer.reset(new DtVistrelRemoteDrawer(socket.get(), kExercise, 4, 5, kViewer, 1));
      break;
  }
  drawer->show(7);
  drawer->add(new DtVdcDrawLayerObject(drawer->nextId(), "Tracks"));
  drawer.reset();  // the connection goes before the socket it used
  const Lines expected = {"2513 obj=7 layer=0", "2590 obj=1 'Tracks'", "2511 obj=1 layer=0"};
  ASSERT_TRUE(viewer.waitFor(expected.size()));
  EXPECT_EQ(viewer.log().lines, expected);
  for (const DtEntityIdentifier& s : viewer.log().senders) EXPECT_EQ(s, DtEntityIdentifier(4, 5, 0));
}

INSTANTIATE_TEST_SUITE_P(Table, DrawerOwnedConnection,
                         testing::Values(OwnedCase{"ports", 23710, 0}, OwnedCase{"address", 23711, 1},
                                         OwnedCase{"socket", 23712, 2}),
                         [](const testing::TestParamInfo<OwnedCase>& info) { return std::string(info.param.name); });

}  // namespace
