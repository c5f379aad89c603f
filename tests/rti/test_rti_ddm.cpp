// Data distribution management in the stand-in RTI: the overlap rules, and
// delivery, discovery and scope advisories as regions move.
#include "rtiCoreSupport.h"

#include <ddm.h>
#include <inProcess.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qvrti;
using Lines = std::vector<std::string>;

namespace {

// Builds a 1516-style region: one extent that holds the given dimension ranges. An empty list
// still gives one extent, just without ranges. The space member stays at its default. Only
// region13 sets it, and regionsOverlap takes no separate flavour argument.
RegionInfo region1516(std::vector<DimensionRange> dims) {
  RegionInfo r;
  Extent e(dims.begin(), dims.end());
  normalizeExtent(e);
  r.extents.push_back(e);
  return r;
}

// Builds a 1.3-style region: a routing space plus one extent per inner list, each put through
// normalizeExtent as in region1516. An empty outer list gives a region without extents, which the
// last row of the table relies on.
RegionInfo region13(SpaceHandle space, std::vector<std::vector<DimensionRange>> extents) {
  RegionInfo r;
  r.space = space;
  for (auto& e : extents) {
    Extent x(e.begin(), e.end());
    normalizeExtent(x);
    r.extents.push_back(x);
  }
  return r;
}

// Handles for the 1516 rows of the overlap table; the two differ and are otherwise arbitrary, as
// no federation is involved there. The 1.3 rows write their dimensions as 0 and 1 instead.
constexpr DimensionHandle X = 1, Y = 2;

// One row of the overlap table; rows are brace-initialised, so the member order matters.
struct OverlapCase {
  const char* what;
  RegionInfo a;
  RegionInfo b;
  bool overlap;
};

}  // namespace

TEST(DdmOverlap, Table) {
  RegionInfo sub = region1516({{X, {100, 200}}, {Y, {100, 200}}});
  const OverlapCase cases[] = {
      {"1516 overlapping on both dimensions", sub, region1516({{X, {150, 250}}, {Y, {150, 250}}}), true},
      {"1516 touching ranges are disjoint", sub, region1516({{X, {200, 300}}, {Y, {100, 200}}}), false},
      {"1516 touching from below", sub, region1516({{X, {0, 100}}, {Y, {100, 200}}}), false},
      {"1516 disjoint", sub, region1516({{X, {500, 600}}, {Y, {500, 600}}}), false},
      {"1516 overlap on one dimension only is not enough", sub, region1516({{X, {150, 160}}, {Y, {300, 400}}}), false},
      {"1516 a missing dimension is its full range", sub, region1516({{X, {150, 160}}}), true},
      {"1516 missing dimension, the other disjoint", sub, region1516({{X, {300, 400}}}), false},
      {"1516 no dimension in common", region1516({{X, {0, 1}}}), region1516({{Y, {5, 6}}}), true},
      {"1516 an empty range overlaps nothing", sub, region1516({{X, {150, 150}}, {Y, {150, 151}}}), false},
      {"1516 one unit inside", sub, region1516({{X, {199, 200}}, {Y, {100, 101}}}), true},
      {"1.3 closed intervals: touching overlaps", region13(0, {{{0, {100, 200}}}}), region13(0, {{{0, {200, 300}}}}),
       true},
      {"1.3 a point bound inside", region13(0, {{{0, {100, 200}}, {1, {0, 10}}}}),
       region13(0, {{{0, {150, 150}}, {1, {5, 5}}}}), true},
      {"1.3 a point bound just outside", region13(0, {{{0, {100, 200}}}}), region13(0, {{{0, {201, 201}}}}), false},
      {"1.3 several extents: one overlapping is enough", region13(0, {{{0, {0, 10}}}, {{0, {500, 600}}}}),
       region13(0, {{{0, {550, 560}}}}), true},
      {"1.3 several extents, none overlapping", region13(0, {{{0, {0, 10}}}, {{0, {500, 600}}}}),
       region13(0, {{{0, {20, 30}}}}), false},
      {"1.3 different routing spaces never overlap", region13(0, {{{0, {0, 10}}}}), region13(1, {{{0, {0, 10}}}}),
       false},
      {"1.3 a region without extents overlaps nothing", region13(0, {}), region13(0, {{{0, {0, 10}}}}), false},
  };
  // Overlap has to be symmetric, so both argument orders are checked. This matters most for the
  // rows where one side lacks a dimension or has more extents than the other, since a loop over
  // just one side's dimensions could pass in one order and fail in the other.
  for (const auto& c : cases) {
    EXPECT_EQ(regionsOverlap(c.a, c.b), c.overlap) << c.what;
    EXPECT_EQ(regionsOverlap(c.b, c.a), c.overlap) << c.what << " (reversed)";
  }
}

// ------------------------------------------------------------ 1516 regions
namespace {

// A federate together with the recorder of its callbacks. The recorder is constructed from the
// federate, so f has to stay declared before rec: members are initialised in declaration order,
// not in the order of the initialiser list.
struct Fed {
  Fed(InProcessHub& hub, FomFlavour flavour) : f(flavour, hub.connector()), rec(f) {}
  Federate f;
  Recorder rec;
  // Delivers the pending callbacks and returns the lines recorded since the last clear. Clearing
  // also drops the structured reflections and interactions, so a test that wants to inspect those
  // calls evokeMultipleCallbacks itself and reads rec before the next take.
  Lines take() {
    f.evokeMultipleCallbacks(0.0, 10.0);
    Lines l = rec.lines;
    rec.clear();
    return l;
  }
};

// Runs the call and returns the kind of RtiError it threw. A call that returns normally yields
// InternalError, so an expectation of any other kind fails when nothing is thrown. For that reason
// it can't be used to test for InternalError itself. Exceptions of other types pass through to the
// test.
ErrorKind kindOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RtiError& e) {
    return e.kind();
  }
  return ErrorKind::InternalError;
}

// Two 2010 federates in one federation: a (alpha) publishes, registers and updates vehicles, and b
// (bravo) is the subscriber. Tests add the subscriptions and regions they need, then compare what
// b recorded.
class Ddm1516 : public ::testing::Test {
protected:
  // The federation has to exist before either federate joins. The handles are looked up through a
  // but also passed to b's calls, which works because both federates are in the same federation
  // and share its object model.
  void SetUp() override {
    a->f.createFederationExecution("CoreTest", {testFom("CoreTest.xml")});
    a->f.joinFederationExecution("CoreTest", "alpha", "t", {}, a->rec);
    b->f.joinFederationExecution("CoreTest", "bravo", "t", {}, b->rec);
    vehicle = a->f.getObjectClassHandle("Vehicle");
    position = a->f.getAttributeHandle(vehicle, "Position");
    speed = a->f.getAttributeHandle(vehicle, "Speed");
    x = a->f.getDimensionHandle("X");
    y = a->f.getDimensionHandle("Y");
    // Registering a vehicle with a region on Position needs this publication first. Label is left
    // out, so tests that register or associate with it publish again with the wider set.
    a->f.publishObjectClassAttributes(vehicle, {position, speed}, true);
    // This switch is what puts the "in" and "out" lines into b's recorder; without it the expected
    // lists would hold only discoveries and reflections.
    b->f.enableAttributeScopeAdvisorySwitch();
  }

  // Creates a region over X and Y for the given federate. The bounds are committed before the
  // handle is returned, because changed bounds take effect only at a commit. The region belongs to
  // f, and the other federate can't alter it.
  RegionHandle region(Fed& f, Range rx, Range ry) {
    RegionHandle r = f.f.createRegion({x, y});
    f.f.setRangeBounds(r, x, rx);
    f.f.setRangeBounds(r, y, ry);
    f.f.commitRegionModifications({r});
    return r;
  }
  // Changes the X range and keeps Y, so in the tests overlap is decided by X alone after a move.
  // Has to be called with the federate that created the region.
  void move(Fed& f, RegionHandle r, Range rx) {
    f.f.setRangeBounds(r, x, rx);
    f.f.commitRegionModifications({r});
  }
  // Registers a vehicle as alpha with r tied to Position; the other attributes get no region. r
  // has to be one of alpha's own regions, and the name must not be taken yet.
  ObjectInstanceHandle registerIn(const std::string& name, RegionHandle r) {
    return a->f.registerObjectInstanceWithRegions(vehicle, {AttributeRegions{{position}, {r}}}, name);
  }
  void update(ObjectInstanceHandle o, const std::string& v) { a->f.updateAttributeValues(o, {{position, v}}, ""); }

  // The hub is declared before the federates that connect through it, so it is constructed first
  // and destroyed last.
  InProcessHub hub{"CoreTest"};
  std::unique_ptr<Fed> a = std::make_unique<Fed>(hub, FomFlavour::Ieee1516_2010);
  std::unique_ptr<Fed> b = std::make_unique<Fed>(hub, FomFlavour::Ieee1516_2010);
  ObjectClassHandle vehicle = 0;
  AttributeHandle position = 0, speed = 0;
  DimensionHandle x = 0, y = 0;
};

}  // namespace

TEST_F(Ddm1516, OnlyOverlappingInstancesAreDiscoveredAndReflected) {
  // The subscription covers 100..200 on both dimensions, half-open. Far misses it on X by a wide
  // margin, Touching starts at X 200, just where the subscription ends, and Near shares 150..160
  // on X and 190..200 on Y.
  RegionHandle sub = region(*b, {100, 200}, {100, 200});
  b->f.subscribeObjectClassAttributesWithRegions(vehicle, {AttributeRegions{{position}, {sub}}});
  ObjectInstanceHandle far = registerIn("Far", region(*a, {300, 400}, {100, 200}));
  ObjectInstanceHandle touching = registerIn("Touching", region(*a, {200, 300}, {100, 200}));
  ObjectInstanceHandle near = registerIn("Near", region(*a, {150, 160}, {190, 300}));
  ObjectInstanceHandle anywhere = a->f.registerObjectInstance(vehicle, "Anywhere");  // the default region
  // All four instances are updated, so a wrongly scoped one would show up as a reflection too and
  // not just as a discovery.
  for (auto o : {far, touching, near, anywhere}) update(o, "v");
  std::string n = std::to_string(near), w = std::to_string(anywhere);
  // Callbacks queue up until take, so both discoveries, made at registration, come before the two
  // reflections. Far and Touching leave no line at all.
  EXPECT_EQ(b->take(), (Lines{"discover " + n + " Vehicle Near", "in " + n + " Position",
                              "discover " + w + " Vehicle Anywhere", "in " + w + " Position",
                              "reflect " + n + " Position=v", "reflect " + w + " Position=v"}));
}

TEST_F(Ddm1516, ARegionMovedIntoAndOutOfOverlap) {
  RegionHandle sub = region(*b, {100, 200}, {100, 200});
  b->f.subscribeObjectClassAttributesWithRegions(vehicle, {AttributeRegions{{position}, {sub}}});
  RegionHandle moving = region(*a, {500, 600}, {100, 200});
  ObjectInstanceHandle o = registerIn("Mover", moving);
  update(o, "outside");
  // X 500..600 lies outside 100..200, so the instance isn't even discovered and the update isn't
  // kept for later: the value "outside" doesn't turn up in the next list either.
  EXPECT_TRUE(b->take().empty());
  std::string h = std::to_string(o);

  // X 150..250 now shares 150..200 with the subscription. The first overlap brings discovery, the
  // scope advisory and the new value, in that order.
  move(*a, moving, {150, 250});
  update(o, "inside");
  EXPECT_EQ(b->take(),
            (Lines{"discover " + h + " Vehicle Mover", "in " + h + " Position", "reflect " + h + " Position=inside"}));

  move(*a, moving, {200, 250});  // touching: out of scope, still known
  update(o, "touching");
  EXPECT_EQ(b->take(), (Lines{"out " + h + " Position"}));

  // 199..250 and 100..200 share the single unit 199, which is enough. There is no second
  // discovery, since leaving scope didn't make b forget the instance.
  move(*a, moving, {199, 250});
  update(o, "back");
  EXPECT_EQ(b->take(), (Lines{"in " + h + " Position", "reflect " + h + " Position=back"}));

  // The subscriber's region moves too.
  move(*b, sub, {0, 100});
  // The subscription's X is now 0..100 while the mover still spans 199..250, so a commit on the
  // subscriber's side alone is enough to take the instance out of scope.
  update(o, "missed");
  EXPECT_EQ(b->take(), (Lines{"out " + h + " Position"}));
  // With the switch off, the move to 0..1000 brings the instance back into scope without an "in"
  // line; the reflection still arrives, so delivery doesn't depend on the advisory.
  b->f.disableAttributeScopeAdvisorySwitch();
  move(*b, sub, {0, 1000});
  update(o, "seen");
  EXPECT_EQ(b->take(), (Lines{"reflect " + h + " Position=seen"}));
}

TEST_F(Ddm1516, ReflectionsCarryTheSendersRegionsForReading) {
  // Subscribes without regions, so b gets both attributes whatever ranges alpha picks. The test is
  // about what the reflection carries, not about filtering.
  b->f.subscribeObjectClassAttributes(vehicle, {position, speed}, true);
  RegionHandle r = region(*a, {10, 20}, {30, 40});
  RegionHandle onlyX = a->f.createRegion({x});
  a->f.setRangeBounds(onlyX, x, {50, 60});
  a->f.commitRegionModifications({onlyX});
  ObjectInstanceHandle o = a->f.registerObjectInstanceWithRegions(
      vehicle, {AttributeRegions{{position}, {r}}, AttributeRegions{{speed}, {onlyX}}}, "Carrier");
  // The first update and its take get the discovery and advisories out of the way. take also
  // clears the reflections, which the following assertion confirms, so the second update is the
  // sole one examined.
  a->f.updateAttributeValues(o, {{position, "p"}, {speed, "s"}}, "");
  b->take();
  ASSERT_EQ(b->rec.reflections.size(), 0u);
  // Speed comes first here, the reverse of the registration order. The later check on valueRegions
  // shows that the regions follow the order of the values sent: onlyX for Speed, then r for
  // Position.
  a->f.updateAttributeValues(o, {{speed, "s"}, {position, "p"}}, "");
  b->f.evokeMultipleCallbacks(0, 10);
  ASSERT_EQ(b->rec.reflections.size(), 1u);
  const Reflection& refl = b->rec.reflections[0];
  ASSERT_EQ(refl.sentRegions.size(), 2u);
  EXPECT_EQ(refl.valueRegions, (RegionSet{onlyX, r}));
  // b reads these regions by the handles alpha created. Dimensions and bounds are those alpha
  // committed, so region handles mean the same thing to both federates.
  EXPECT_EQ(b->f.getDimensionHandleSet(r), (std::vector<DimensionHandle>{x, y}));
  EXPECT_EQ(b->f.getRangeBounds(r, x), (Range{10, 20}));
  EXPECT_EQ(b->f.getRangeBounds(r, y), (Range{30, 40}));
  EXPECT_EQ(b->f.getDimensionHandleSet(onlyX), (std::vector<DimensionHandle>{x}));
  EXPECT_EQ(kindOf([&] { b->f.getRangeBounds(onlyX, y); }), ErrorKind::RegionDoesNotContainSpecifiedDimension);
  // Not its own: it may read the region, not change or use it.
  EXPECT_EQ(kindOf([&] { b->f.setRangeBounds(r, x, {1, 2}); }), ErrorKind::RegionNotCreatedByThisFederate);
  // No region was created under 999, so this is an unknown handle and not one that belongs to
  // somebody else.
  EXPECT_EQ(kindOf([&] { b->f.getRegion(999); }), ErrorKind::InvalidRegion);
}

TEST_F(Ddm1516, RangeBoundsAndRegionLifetime) {
  RegionHandle r = a->f.createRegion({x});
  EXPECT_EQ(a->f.getRangeBounds(r, x), (Range{0, 1000}));  // the dimension's full range
  // A 1516 range needs its lower bound below its upper one, so both 5..5 and 6..5 are refused. The
  // upper bound may equal the dimension's limit: 0..1000 is accepted further down and 0..1001
  // isn't.
  EXPECT_EQ(kindOf([&] { a->f.setRangeBounds(r, x, {5, 5}); }), ErrorKind::InvalidRangeBound);
  EXPECT_EQ(kindOf([&] { a->f.setRangeBounds(r, x, {6, 5}); }), ErrorKind::InvalidRangeBound);
  EXPECT_EQ(kindOf([&] { a->f.setRangeBounds(r, x, {0, 1001}); }), ErrorKind::InvalidRangeBound);
  EXPECT_EQ(kindOf([&] { a->f.setRangeBounds(r, y, {0, 1}); }), ErrorKind::RegionDoesNotContainSpecifiedDimension);
  a->f.setRangeBounds(r, x, {0, 1000});
  ObjectInstanceHandle o = registerIn("User", r);
  // The association made by registerIn blocks the deletion. Unassociating releases the region
  // although the instance itself still exists, and after the deletion the handle is invalid.
  EXPECT_EQ(kindOf([&] { a->f.deleteRegion(r); }), ErrorKind::RegionInUseForUpdateOrSubscription);
  a->f.unassociateRegionsForUpdates(o, {AttributeRegions{{position}, {r}}});
  a->f.deleteRegion(r);
  EXPECT_EQ(kindOf([&] { a->f.getRegion(r); }), ErrorKind::InvalidRegion);
}

TEST_F(Ddm1516, InteractionsWithRegions) {
  InteractionClassHandle fire = a->f.getInteractionClassHandle("Fire");
  ParameterHandle power = a->f.getParameterHandle(fire, "Power");
  a->f.publishInteractionClass(fire);
  RegionHandle sub = region(*b, {100, 200}, {100, 200});
  b->f.subscribeInteractionClassWithRegions(fire, {sub});
  // away starts at X 300, past the subscription's 200. over is a single unit, X 150 and Y 100,
  // inside it; Y 100 is the lowest value the subscription includes.
  RegionHandle away = region(*a, {300, 400}, {100, 200});
  RegionHandle over = region(*a, {150, 151}, {100, 101});
  a->f.sendInteraction(fire, {{power, "away"}}, "", nullptr, {away});
  a->f.sendInteraction(fire, {{power, "over"}}, "", nullptr, {over});
  a->f.sendInteraction(fire, {{power, "everywhere"}}, "");
  // One overlapping region in the set is enough for delivery, and the interaction arrives once.
  // Sent without regions, as "everywhere" is, it reaches the region-based subscription as well.
  a->f.sendInteraction(fire, {{power, "either"}}, "", nullptr, {away, over});
  EXPECT_EQ(b->take(), (Lines{"receive Fire Power=over", "receive Fire Power=everywhere", "receive Fire Power=either"}));
  ASSERT_EQ(b->rec.interactions.size(), 0u);
  // Sent again because take has emptied the recorder; evoking directly keeps the interaction so
  // that its sentRegions can be read.
  a->f.sendInteraction(fire, {{power, "over"}}, "", nullptr, {over});
  b->f.evokeMultipleCallbacks(0, 10);
  ASSERT_EQ(b->rec.interactions.size(), 1u);
  ASSERT_EQ(b->rec.interactions[0].sentRegions.size(), 1u);
  EXPECT_EQ(b->f.getRangeBounds(over, x), (Range{150, 151}));
  b->rec.clear();
  // sub was the sole region subscribed for Fire, so removing it ends the subscription altogether:
  // even an interaction sent without regions no longer arrives.
  b->f.unsubscribeInteractionClassWithRegions(fire, {sub});
  a->f.sendInteraction(fire, {{power, "gone"}}, "");
  EXPECT_TRUE(b->take().empty());
}

// ------------------------------------------------- where a region may be used
namespace {

// A row of a region-context table: a service called with a region, and
// whether the RTI refuses it as used out of its context.
struct ContextCase {
  const char* what;
  std::function<void()> call;
  bool refused;
};

// Runs one row. InvalidRegionContext counts as the refusal the table is about. Any other RtiError,
// such as one for an unpublished class, is reported with its own text and ends the row, so it
// can't pass for either outcome.
void expectContext(const ContextCase& c) {
  bool refused = false;
  try {
    c.call();
  } catch (const RtiError& e) {
    if (e.kind() != ErrorKind::InvalidRegionContext) {
      ADD_FAILURE() << c.what << ": " << e.what();
      return;
    }
    refused = true;
  }
  EXPECT_EQ(refused, c.refused) << c.what;
}

}  // namespace

// IEEE 1516: a region's dimensions must be among the available dimensions of
// every attribute it is used with (of the interaction class). Position and
// Speed have X and Y, Emitter's Number X only, Label none; Fire has X and Y,
// its subclass Burst and Chat none. Unsubscribing and unassociating never
// look at the dimensions.
TEST_F(Ddm1516, RegionsOnlyWhereTheirDimensionsAreAvailable) {
  AttributeHandle label = a->f.getAttributeHandle(vehicle, "Label");
  ObjectClassHandle emitter = a->f.getObjectClassHandle("Emitter");
  AttributeHandle number = a->f.getAttributeHandle(emitter, "Number");
  InteractionClassHandle fire = a->f.getInteractionClassHandle("Fire");
  InteractionClassHandle burst = a->f.getInteractionClassHandle("Burst");
  InteractionClassHandle chat = a->f.getInteractionClassHandle("Chat");
  // Publishes Label in addition to what SetUp did. The register, associate and send rows need
  // their classes and attributes published, or they could fail for a reason other than the region.
  a->f.publishObjectClassAttributes(vehicle, {position, speed, label}, true);
  a->f.publishObjectClassAttributes(emitter, {number}, true);
  for (InteractionClassHandle i : {fire, burst, chat}) a->f.publishInteractionClass(i);
  RegionHandle xy = region(*a, {0, 10}, {0, 10});
  // Left at its default bounds and not committed: the rows depend on which dimensions a region
  // has, not on its ranges.
  RegionHandle onlyX = a->f.createRegion({x});
  ObjectInstanceHandle o = a->f.registerObjectInstance(vehicle, "Plain");
  // Pairs one attribute set with one region set, the single-element list that the region services
  // take.
  auto sets = [](AttributeSet attrs, RegionSet rs) { return std::vector<AttributeRegions>{{attrs, rs}}; };
  Federate& f = a->f;
  // The rows run in order on one federate, and accepted subscriptions and registrations stay in
  // place for later rows. The rule is a subset test: {X} fits Position's {X, Y}, but {X, Y}
  // doesn't fit Number's {X}. One unfit attribute refuses the whole call, as with Position and
  // Label together.
  const ContextCase cases[] = {
      {"subscribe Position in X,Y", [&] { f.subscribeObjectClassAttributesWithRegions(vehicle, sets({position}, {xy})); }, false},
      {"subscribe Position in X (a subset)", [&] { f.subscribeObjectClassAttributesWithRegions(vehicle, sets({position}, {onlyX})); }, false},
      {"subscribe Label in X", [&] { f.subscribeObjectClassAttributesWithRegions(vehicle, sets({label}, {onlyX})); }, true},
      {"subscribe Number (X) in X,Y", [&] { f.subscribeObjectClassAttributesWithRegions(emitter, sets({number}, {xy})); }, true},
      {"subscribe Number in X", [&] { f.subscribeObjectClassAttributesWithRegions(emitter, sets({number}, {onlyX})); }, false},
      {"subscribe Position and Label in X", [&] { f.subscribeObjectClassAttributesWithRegions(vehicle, sets({position, label}, {onlyX})); }, true},
      {"subscribe Position in X and in X,Y", [&] { f.subscribeObjectClassAttributesWithRegions(vehicle, sets({position}, {onlyX, xy})); }, false},
      {"unsubscribe Label in X", [&] { f.unsubscribeObjectClassAttributesWithRegions(vehicle, sets({label}, {onlyX})); }, false},
      {"subscribe Fire in X,Y", [&] { f.subscribeInteractionClassWithRegions(fire, {xy}); }, false},
      {"subscribe Burst (none, below Fire) in X", [&] { f.subscribeInteractionClassWithRegions(burst, {onlyX}); }, true},
      {"subscribe Chat in X", [&] { f.subscribeInteractionClassWithRegions(chat, {onlyX}); }, true},
      {"unsubscribe Chat in X", [&] { f.unsubscribeInteractionClassWithRegions(chat, {onlyX}); }, false},
      {"send Fire in X", [&] { f.sendInteraction(fire, {}, "", nullptr, {onlyX}); }, false},
      {"send Chat in X", [&] { f.sendInteraction(chat, {}, "", nullptr, {onlyX}); }, true},
      {"send Chat without regions", [&] { f.sendInteraction(chat, {}, ""); }, false},
      {"register Position and Speed in X,Y", [&] { f.registerObjectInstanceWithRegions(vehicle, sets({position, speed}, {xy})); }, false},
      {"register Label in X", [&] { f.registerObjectInstanceWithRegions(vehicle, sets({label}, {onlyX})); }, true},
      {"register Number in X,Y", [&] { f.registerObjectInstanceWithRegions(emitter, sets({number}, {xy})); }, true},
      {"associate Speed in X", [&] { f.associateRegionsForUpdates(o, sets({speed}, {onlyX})); }, false},
      {"associate Label in X", [&] { f.associateRegionsForUpdates(o, sets({label}, {onlyX})); }, true},
      {"unassociate Label in X", [&] { f.unassociateRegionsForUpdates(o, sets({label}, {onlyX})); }, false},
      {"request Position in X,Y", [&] { f.requestClassAttributeValueUpdateWithRegions(vehicle, sets({position}, {xy}), ""); }, false},
      {"request Label in X", [&] { f.requestClassAttributeValueUpdate(vehicle, {label}, "", {onlyX}); }, true},
  };
  for (const auto& c : cases) expectContext(c);
}

// A refused call leaves everything as it was: no part of the subscription,
// registration or association is made, no request goes.
TEST_F(Ddm1516, ARefusedRegionChangesNothing) {
  AttributeHandle label = a->f.getAttributeHandle(vehicle, "Label");
  a->f.publishObjectClassAttributes(vehicle, {position, speed, label}, true);
  RegionHandle sub = region(*b, {100, 200}, {100, 200});
  // The first pair is valid and the second is not, so a service that applied pairs while still
  // checking them would leave the Position part behind.
  std::vector<AttributeRegions> mixed{{{position}, {sub}}, {{label}, {sub}}};
  EXPECT_EQ(kindOf([&] { b->f.subscribeObjectClassAttributesWithRegions(vehicle, mixed); }),
            ErrorKind::InvalidRegionContext);
  // 150..160 lies within sub's 100..200 on both dimensions. Had the Position half of the refused
  // subscription survived, the update below would reach b and the empty check would fail.
  RegionHandle pub = region(*a, {150, 160}, {150, 160});
  std::vector<AttributeRegions> pubMixed{{{position}, {pub}}, {{label}, {pub}}};
  EXPECT_EQ(kindOf([&] { a->f.registerObjectInstanceWithRegions(vehicle, pubMixed, "Refused"); }),
            ErrorKind::InvalidRegionContext);
  ObjectInstanceHandle o = registerIn("Refused", pub);  // the name is still free
  update(o, "v");
  EXPECT_TRUE(b->take().empty()) << "a refused subscription delivers";
  b->f.deleteRegion(sub);  // in use by nothing

  ObjectInstanceHandle plain = a->f.registerObjectInstance(vehicle, "Plain");
  // Speed may use this region and Label may not. Deleting the region afterwards serves as the
  // check: deleteRegion throws while a region is in use, so a leftover Speed association would
  // fail the test.
  RegionHandle other = region(*a, {0, 10}, {0, 10});
  EXPECT_EQ(kindOf([&] {
              a->f.associateRegionsForUpdates(plain, {AttributeRegions{{speed}, {other}}, AttributeRegions{{label}, {other}}});
            }),
            ErrorKind::InvalidRegionContext);
  a->f.deleteRegion(other);  // no association was made

  b->f.subscribeObjectClassAttributes(vehicle, {position, speed}, true);
  b->take();
  // Covers both dimensions completely, so a request that was partly carried out would overlap
  // alpha's instances and show up in alpha's recorder.
  RegionHandle ask = region(*b, {0, 1000}, {0, 1000});
  EXPECT_EQ(kindOf([&] {
              b->f.requestClassAttributeValueUpdateWithRegions(
                  vehicle, {AttributeRegions{{position}, {ask}}, AttributeRegions{{label}, {ask}}}, "");
            }),
            ErrorKind::InvalidRegionContext);
  EXPECT_TRUE(a->take().empty()) << "a refused request asked for updates";
}

// ------------------------------------------------------- HLA 1.3 regions
TEST(Ddm13, RoutingSpaceRegionsWithClosedExtents) {
  InProcessHub hub("CoreTest");
  Fed a(hub, FomFlavour::Hla13), b(hub, FomFlavour::Hla13);
  a.f.createFederationExecution("CoreTest", {testFom("CoreTest.fed")});
  a.f.joinFederationExecution("CoreTest", "", "pub", {}, a.rec);
  b.f.joinFederationExecution("CoreTest", "", "sub", {}, b.rec);
  SpaceHandle geo = a.f.getRoutingSpaceHandle("Geo");
  EXPECT_EQ(geo, 0u);  // 1.3 spaces and their dimensions count from 0
  EXPECT_EQ(a.f.getRoutingSpaceHandle("Band"), 1u);
  DimensionHandle dx = a.f.getRoutingSpaceDimensionHandle(geo, "X");
  DimensionHandle dy = a.f.getRoutingSpaceDimensionHandle(geo, "Y");
  EXPECT_EQ(dx, 0u);
  EXPECT_EQ(dy, 1u);
  ObjectClassHandle vehicle = a.f.getObjectClassHandle("ObjectRoot.Vehicle");
  AttributeHandle position = a.f.getAttributeHandle(vehicle, "Position");
  EXPECT_EQ(a.f.getAttributeRoutingSpaceHandle(vehicle, position), geo);

  // The subscriber's region: two extents.
  RegionHandle sub = b.f.createRegion13(geo, 2);
  // Sets both extents in one call, matching the count of two given at creation. They form two
  // separate squares, 100..200 and 800..900, with a gap between them on both dimensions.
  b.f.setRegionExtents(sub, {{{dx, {100, 200}}, {dy, {100, 200}}}, {{dx, {800, 900}}, {dy, {800, 900}}}});
  b.f.commitRegionModifications({sub});
  b.f.subscribeObjectClassAttributesWithRegions(vehicle, {AttributeRegions{{position}, {sub}}});
  a.f.publishObjectClassAttributes(vehicle, {position}, true);

  // Gives the new instance its own one-extent region and updates it straight away, using its name
  // as the value so that a reflection shows where it came from.
  auto registerAt = [&](const std::string& name, Range rx, Range ry) {
    RegionHandle r = a.f.createRegion13(geo, 1);
    a.f.setRegionExtents(r, {{{dx, rx}, {dy, ry}}});
    a.f.commitRegionModifications({r});
    ObjectInstanceHandle o = a.f.registerObjectInstanceWithRegions(vehicle, {AttributeRegions{{position}, {r}}}, name);
    a.f.updateAttributeValues(o, {{position, name}}, "");
    return o;
  };
  // Touching shares X 200 with the first extent, since 1.3 bounds are closed. Between spans
  // 201..799 and falls in the gap. SecondExtent is the point X 850 within 800..900, and its Y
  // range meets that extent at 900.
  ObjectInstanceHandle touching = registerAt("Touching", {200, 300}, {150, 150});
  registerAt("Between", {201, 799}, {150, 150});
  ObjectInstanceHandle second = registerAt("SecondExtent", {850, 850}, {900, 950});
  std::string t = std::to_string(touching), s = std::to_string(second);
  // Discovery and reflection alternate because registerAt updates right after registering. There
  // are no "in" lines, as this test doesn't turn on the scope advisory switch.
  EXPECT_EQ(b.take(), (Lines{"discover " + t + " Vehicle Touching", "reflect " + t + " Position=Touching",
                             "discover " + s + " Vehicle SecondExtent", "reflect " + s + " Position=SecondExtent"}));
  // Repeated so that the reflection can be read from the recorder, which take has just cleared.
  a.f.updateAttributeValues(touching, {{position, "again"}}, "");
  b.f.evokeMultipleCallbacks(0, 10);
  ASSERT_EQ(b.rec.reflections.size(), 1u);
  const Reflection& r = b.rec.reflections[0];
  ASSERT_EQ(r.sentRegions.size(), 1u);
  EXPECT_EQ(r.sentRegions[0].space, geo);
  ASSERT_EQ(r.sentRegions[0].extents.size(), 1u);
  // The extent's first entry is X and its second Y, both with the bounds the publisher set,
  // including the point range 150..150.
  EXPECT_EQ(r.sentRegions[0].extents[0][0].range, (Range{200, 300}));
  EXPECT_EQ(r.sentRegions[0].extents[0][1].range, (Range{150, 150}));
  EXPECT_EQ(r.valueRegions[0], r.sentRegions[0].handle);
}

// HLA 1.3: a region must lie in the routing space the FED file gives the
// attribute or interaction class; an attribute without one takes no region.
// Position and Fire are routed in Geo, Label in none. Requesting updates
// with a region names no such error in 1.3 and is not refused.
TEST(Ddm13, RegionsOnlyInTheirRoutingSpace) {
  InProcessHub hub("CoreTest");
  Fed a(hub, FomFlavour::Hla13);
  a.f.createFederationExecution("CoreTest", {testFom("CoreTest.fed")});
  a.f.joinFederationExecution("CoreTest", "", "pub", {}, a.rec);
  Federate& f = a.f;
  ObjectClassHandle vehicle = f.getObjectClassHandle("Vehicle");
  AttributeHandle position = f.getAttributeHandle(vehicle, "Position");
  AttributeHandle label = f.getAttributeHandle(vehicle, "Label");
  InteractionClassHandle fire = f.getInteractionClassHandle("Fire");
  f.publishObjectClassAttributes(vehicle, {position, label}, true);
  f.publishInteractionClass(fire);
  // Neither region gets extents or a commit; the refusals below depend on the routing space alone.
  RegionHandle geo = f.createRegion13(f.getRoutingSpaceHandle("Geo"), 1);
  RegionHandle band = f.createRegion13(f.getRoutingSpaceHandle("Band"), 1);
  ObjectInstanceHandle o = f.registerObjectInstance(vehicle, "Plain");
  auto sets = [](AttributeSet attrs, RegionSet rs) { return std::vector<AttributeRegions>{{attrs, rs}}; };
  // Compared with the 1516 table, the test is equality of routing space and not a subset of
  // dimensions. Geo is accepted for Position and Fire, and Band is refused for both. Dropping a
  // subscription or an association isn't refused, even with an unfit region.
  const ContextCase cases[] = {
      {"subscribe Position in Geo", [&] { f.subscribeObjectClassAttributesWithRegions(vehicle, sets({position}, {geo})); }, false},
      {"subscribe Position in Band", [&] { f.subscribeObjectClassAttributesWithRegions(vehicle, sets({position}, {band})); }, true},
      {"subscribe Label in Geo", [&] { f.subscribeObjectClassAttributesWithRegions(vehicle, sets({label}, {geo})); }, true},
      {"unsubscribe Label in Geo", [&] { f.unsubscribeObjectClassAttributesWithRegions(vehicle, sets({label}, {geo})); }, false},
      {"subscribe Fire in Geo", [&] { f.subscribeInteractionClassWithRegions(fire, {geo}); }, false},
      {"subscribe Fire in Band", [&] { f.subscribeInteractionClassWithRegions(fire, {band}); }, true},
      {"unsubscribe Fire in Band", [&] { f.unsubscribeInteractionClassWithRegions(fire, {band}); }, false},
      {"send Fire in Geo", [&] { f.sendInteraction(fire, {}, "", nullptr, {geo}); }, false},
      {"send Fire in Band", [&] { f.sendInteraction(fire, {}, "", nullptr, {band}); }, true},
      {"register Position in Geo", [&] { f.registerObjectInstanceWithRegions(vehicle, sets({position}, {geo})); }, false},
      {"register Position in Band", [&] { f.registerObjectInstanceWithRegions(vehicle, sets({position}, {band})); }, true},
      {"register Label in Geo", [&] { f.registerObjectInstanceWithRegions(vehicle, sets({label}, {geo})); }, true},
      {"associate Position in Geo", [&] { f.associateRegionsForUpdates(o, sets({position}, {geo})); }, false},
      {"associate Label in Geo", [&] { f.associateRegionsForUpdates(o, sets({label}, {geo})); }, true},
      {"unassociate Label in Band", [&] { f.unassociateRegionsForUpdates(o, sets({label}, {band})); }, false},
      {"request Label in Band", [&] { f.requestClassAttributeValueUpdate(vehicle, {label}, "", {band}); }, false},
  };
  for (const auto& c : cases) expectContext(c);
}
