// The DIS lists answer to the list vocabulary of the HLA binding: generic
// addition and removal callbacks, first and last, neighbours. UDP port 25710.
#include <chrono>
#include <gtest/gtest.h>
#include <qvBinding.h>
#include <thread>

namespace {
// Each test hands the address of one of these to the list as the callbacks' user pointer, and the
// two functions below cast it back and count.
struct Seen {
  int added = 0, removed = 0;
};
void onAdded(DtReflectedObject*, void* usr) { ++static_cast<Seen*>(usr)->added; }
void onRemoved(DtReflectedObject*, void* usr) { ++static_cast<Seen*>(usr)->removed; }
}  // namespace

TEST(DisListNames, TheHlaVocabularyWorksOnDisLists) {
  DtExerciseConn::InitializationStatus sa, sb;
  DtExerciseConn a(25710, 1, 1, 10, &sa), b(25710, 1, 1, 20, &sb);
  ASSERT_EQ(sa, DtExerciseConn::DtINIT_SUCCESS);
  ASSERT_EQ(sb, DtExerciseConn::DtINIT_SUCCESS);
  DtReflectedEntityList list(&b);
  // With a time-out of 2.0, setting the clock to 100.0 further down leaves no doubt that both
  // entities have gone silent.
  list.setTimeoutInterval(2.0);
  Seen seen;
  list.addObjectAdditionCallback(&onAdded, &seen);
  list.addObjectRemovalCallback(&onRemoved, &seen);
  const DtEntityType type(1, 2, 225, 1, 9, 0, 0);
  DtEntityPublisher p1(type, &a, DtEntityIdentifier(1, 10, 1)), p2(type, &a, DtEntityIdentifier(1, 10, 2));
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The loop ends as soon as both entities are listed, or after 5 s of real time, so a lost packet
  // fails the count check below instead of hanging the test.
  while (list.count() < 2 && std::chrono::steady_clock::now() < end) {
    p1.tick();
    p2.tick();
    b.drainInput(-1.0, 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(seen.added, 2);
  DtReflectedObject* first = list.firstObj();
  DtReflectedObject* last = list.lastObj();
  // With two entries, first and last must differ. If they were one object, the neighbour checks
  // below would say nothing about order.
  ASSERT_NE(first, last);
  EXPECT_EQ(first->nextObj(), last);
  EXPECT_EQ(last->prevObj(), first);
  EXPECT_EQ(last->nextObj(), nullptr);
  EXPECT_EQ(last->wrapNextObj(), first);
  EXPECT_EQ(first->wrapPrevObj(), last);
  // Silence past the time-out removes both, each reported once.
  b.clock()->setSimTime(100.0);
  b.drainInput(-1.0, 0.0);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(seen.removed, 2);
}
