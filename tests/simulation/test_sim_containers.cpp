// The execution containers: every occurrence of an item runs once per pass,
// serially in insertion order or on the workers of a task arena bracketed by
// the parallel-section markers; thread limits; removal and deletion.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <tuple>
#include <dtParallelExecutionContainer.h>
#include <gtest/gtest.h>
#include <mutex>
#include <oneapi/tbb/task_arena.h>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Calls are recorded by the item's number; the record is shared by the items
// of one container.
struct Record {
  // Guards order, threads and limits, since items of a parallel pass may write them from several
  // workers at once. The tests read them without the lock only after executeMethod has returned.
  std::mutex mutex;
  std::vector<int> order;
  std::set<std::thread::id> threads;
  std::set<int> limits;
};

class Item {
public:
  Item(int number, Record* record) : number_(number), record_(record) {}
  // Counts deletions of items from all tests in this process, so a test that checks the total sets
  // it to zero first.
  virtual ~Item() { ++destroyed; }
  void run() {
    // Atomic and outside the lock: an item added twice may run on two workers at the same time.
    runs.fetch_add(1);
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->order.push_back(number_);
    record_->threads.insert(std::this_thread::get_id());
  }
  bool runBool() {
    run();
    return true;
  }
  void runSlowly() {
    run();
    // The sleep comes after run() has released the mutex. Sleeping under the lock would make the
    // items take turns and hide any overlap between workers.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The concurrency of the arena the pass runs in.
  void runAndSeeLimit() {
    // run() must come before the lock below, because it takes the same non-recursive mutex and
    // would deadlock if called while it is held.
    run();
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->limits.insert(tbb::this_task_arena::max_concurrency());
  }
  void runOrThrow() {
    run();
    // The run is recorded before the throw, so item 3 counts as run even in the pass it breaks
    // off.
    if (number_ == 3) throw std::runtime_error("item 3 failed");
  }

  std::atomic<int> runs{0};
  static int destroyed;

private:
  int number_;
  Record* record_;
};
int Item::destroyed = 0;

// Counts the parallel-section markers.
class CountingContainer : public DtParallelExecutionContainer<Item> {
public:
  // Overrides count the call and then forward it, so the container's own marker handling still
  // takes place.
  void beginParallel() override {
    ++begins;
    DtParallelExecutionContainer<Item>::beginParallel();
  }
  void endParallel() override {
    ++ends;
    DtParallelExecutionContainer<Item>::endParallel();
  }
  int begins = 0;
  int ends = 0;
};

struct Case {
  const char* name;
  int items;
  bool duplicates;  // every item is added twice, the second round after the first
};

class ContainerTable : public ::testing::TestWithParam<std::tuple<bool, Case>> {};

TEST_P(ContainerTable, EveryOccurrenceRunsOnceAndMarkersBracketParallelPassesOnly) {
  const bool parallel = std::get<0>(GetParam());
  const Case c = std::get<1>(GetParam());
  Record record;
  std::vector<std::unique_ptr<Item>> items;
  for (int i = 0; i < c.items; ++i) items.emplace_back(new Item(i, &record));
  CountingContainer box;
  box.setParallel(parallel);
  for (auto& it : items) box.add(it.get());
  if (c.duplicates)
    for (auto& it : items) box.add(it.get());
  const int perItem = c.duplicates ? 2 : 1;
  EXPECT_EQ(box.count(), static_cast<size_t>(c.items * perItem));
  EXPECT_EQ(box.empty(), c.items == 0);

  box.executeMethod(&Item::run);
  // A second pass with a method that returns a value, which the container must accept as well.
  // Every expected count below is therefore doubled: seven items added twice give 14 entries, 4
  // runs per item and 28 records.
  box.executeMethod(&Item::runBool);

  for (auto& it : items) EXPECT_EQ(it->runs.load(), 2 * perItem);
  EXPECT_EQ(record.order.size(), static_cast<size_t>(2 * perItem * c.items));
  EXPECT_EQ(box.begins, parallel ? 2 : 0);
  EXPECT_EQ(box.ends, parallel ? 2 : 0);
  // Order and thread are fixed only for serial passes; workers may record in any order.
  if (!parallel) {
    std::vector<int> want;
    for (int pass = 0; pass < 2; ++pass)
      for (int round = 0; round < perItem; ++round)
        for (int i = 0; i < c.items; ++i) want.push_back(i);
    EXPECT_EQ(record.order, want);
    // Without items no thread is recorded, and begin() of the empty set could not be dereferenced.
    if (c.items > 0) {
      ASSERT_EQ(record.threads.size(), 1u);
      EXPECT_EQ(*record.threads.begin(), std::this_thread::get_id());
    }
  }
}

const Case kCases[] = {
    {"none", 0, false}, {"one", 1, false}, {"seven", 7, false}, {"thousand", 1000, false}, {"duplicates", 7, true},
};

INSTANTIATE_TEST_SUITE_P(Containers, ContainerTable,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<ContainerTable::ParamType>& info) {
                           // Gives names such as parallel_seven, using only the letters and
                           // underscores that test names may contain.
                           return std::string(std::get<0>(info.param) ? "parallel_" : "serial_") +
                                  std::get<1>(info.param).name;
                         });

TEST(Container, StartsParallelWithAutomaticLimit) {
  DtParallelExecutionContainer<Item> box;
  EXPECT_TRUE(box.isParallel());
  EXPECT_EQ(box.maxNumberThreads(), -1);
}

// Threads seen in a pass of slow items under a limit.
std::set<std::thread::id> threadsUsed(int limit) {
  Record record;
  std::vector<std::unique_ptr<Item>> items;
  DtParallelExecutionContainer<Item> box;
  box.setMaxNumberThreads(limit);
  for (int i = 0; i < 200; ++i) {
    items.emplace_back(new Item(i, &record));
    box.add(items.back().get());
  }
  // 200 items of at least 2 ms each make about 0.4 s of work for one thread, which leaves other
  // workers time to join in.
  box.executeMethod(&Item::runSlowly);
  for (auto& it : items) EXPECT_EQ(it->runs.load(), 1);
  return record.threads;
}

TEST(Container, ThreadLimitBoundsTheWorkers) {
  // Only an upper bound, as the scheduler may use fewer threads than it is allowed. With a limit
  // of 1 the result is exact: the calling thread does all the work.
  EXPECT_LE(threadsUsed(2).size(), 2u);
  std::set<std::thread::id> one = threadsUsed(1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(*one.begin(), std::this_thread::get_id());
}

TEST(Container, ZeroAndLimitsBelowMinusOneMeanAutomatic) {
  for (int limit : {0, -2, -100}) {
    std::set<std::thread::id> used = threadsUsed(limit);
    EXPECT_GE(used.size(), 1u) << limit;
    // hardware_concurrency() may return 0 when the number is unknown, hence the floor of 1.
    EXPECT_LE(used.size(), static_cast<size_t>(std::max(1u, std::thread::hardware_concurrency()))) << limit;
  }
}

// With two threads, item 0 waits until the last item of the first half has
// run: the thread that holds item 0 cannot go on with its own items, so the
// other thread must take them over.
TEST(Container, ItemsBehindABusyItemAreTakenOverByAnotherThread) {
  const int count = 400;
  struct Waiter {
    std::atomic<bool>* lastOfFirstHalfRan;
    int number;
    bool gaveUp = false;
    void run() {
      // With 400 items this is item 199. It sets the flag before the early return below, which
      // every item but 0 takes.
      if (number == count / 2 - 1) lastOfFirstHalfRan->store(true);
      if (number != 0) return;
      // Turns a pass that never hands the items over into a failed expectation after 20 seconds
      // instead of a hang.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!lastOfFirstHalfRan->load()) {
        if (std::chrono::steady_clock::now() > deadline) {
          gaveUp = true;
          return;
        }
        std::this_thread::yield();
      }
    }
  };
  std::atomic<bool> lastOfFirstHalfRan{false};
  std::vector<std::unique_ptr<Waiter>> items;
  DtParallelExecutionContainer<Waiter> box;
  box.setMaxNumberThreads(2);
  for (int i = 0; i < count; ++i) {
    items.emplace_back(new Waiter{&lastOfFirstHalfRan, i});
    box.add(items.back().get());
  }
  box.executeMethod(&Waiter::run);
  EXPECT_FALSE(items[0]->gaveUp);
  EXPECT_TRUE(lastOfFirstHalfRan.load());
}

TEST(Container, EndMarkerRunsWhenAPassThrows) {
  Record record;
  std::vector<std::unique_ptr<Item>> items;
  CountingContainer box;
  for (int i = 0; i < 8; ++i) {
    items.emplace_back(new Item(i, &record));
    box.add(items.back().get());
  }
  // The exception must reach the caller out of the pass, with the end marker called on the way.
  EXPECT_THROW(box.executeMethod(&Item::runOrThrow), std::runtime_error);
  EXPECT_EQ(box.begins, 1);
  EXPECT_EQ(box.ends, 1);
  // The container is still usable.
  box.executeMethod(&Item::run);
  EXPECT_EQ(box.begins, 2);
  EXPECT_EQ(box.ends, 2);
  // At least one, not two: the exception may have kept some items from running in the first pass,
  // but the second runs them all.
  for (auto& it : items) EXPECT_GE(it->runs.load(), 1);
}

TEST(Container, ANewLimitHoldsFromTheNextPassOnPassAfterPass) {
  CountingContainer box;
  std::vector<std::unique_ptr<Record>> records;
  std::vector<std::unique_ptr<Item>> items;
  // Each pass gets its own record, so limits and threads of earlier passes cannot leak into the
  // result. The box is emptied too, or it would keep pointers to the deleted items of the pass
  // before.
  auto pass = [&](int limit) {
    records.emplace_back(new Record);
    items.clear();
    box.clear();
    for (int i = 0; i < 64; ++i) {
      items.emplace_back(new Item(i, records.back().get()));
      box.add(items.back().get());
    }
    // Here 0 means that the setter is not called, unlike setMaxNumberThreads(0), which selects the
    // automatic limit.
    if (limit != 0) box.setMaxNumberThreads(limit);
    box.executeMethod(&Item::runAndSeeLimit);
    return records.back()->limits;
  };
  // Exact sets are possible because max_concurrency() reports the arena's limit, not how many
  // threads happened to work.
  EXPECT_EQ(pass(3), std::set<int>{3});
  EXPECT_EQ(pass(0), std::set<int>{3}) << "the limit holds while unchanged";
  EXPECT_EQ(pass(2), std::set<int>{2});
  EXPECT_EQ(pass(0), std::set<int>{2});
  EXPECT_EQ(pass(1), std::set<int>{1});
  ASSERT_EQ(records.back()->threads.size(), 1u);
  EXPECT_EQ(*records.back()->threads.begin(), std::this_thread::get_id());
  EXPECT_EQ(pass(3), std::set<int>{3});
  // Six calls of pass, including the one limited to a single thread.
  EXPECT_EQ(box.begins, 6) << "every pass is bracketed by the markers";
  EXPECT_EQ(box.ends, 6);
}

TEST(Container, RemoveTakesEveryOccurrenceAndKeepsTheOrder) {
  Record record;
  Item a(1, &record), b(2, &record), c(3, &record), other(4, &record);
  DtParallelExecutionContainer<Item> box;
  for (Item* p : {&a, &b, &c, &b, &a}) box.add(p);
  // Removing an item that was never added leaves all five entries in place.
  box.remove(&other);
  EXPECT_EQ(box.count(), 5u);
  box.remove(&b);
  std::vector<Item*> left(box.begin(), box.end());
  EXPECT_EQ(left, (std::vector<Item*>{&a, &c, &a}));
  box.clear();
  EXPECT_TRUE(box.empty());
  EXPECT_EQ(a.runs.load(), 0);  // nothing was run or deleted
}

TEST(Container, DeleteAndClearDeletesEachItemOnceAndSkipsNulls) {
  Record record;
  Item::destroyed = 0;
  DtParallelExecutionContainer<Item> box;
  Item* a = new Item(1, &record);
  Item* b = new Item(2, &record);
  // Six entries but two distinct objects: a three times, b once and two nulls. Deleting per entry
  // would free a three times.
  for (Item* p : {a, static_cast<Item*>(nullptr), b, a, static_cast<Item*>(nullptr), a}) box.add(p);
  box.deleteAndClear();
  EXPECT_EQ(Item::destroyed, 2);
  EXPECT_TRUE(box.empty());
  box.deleteAndClear();  // empty: nothing more
  EXPECT_EQ(Item::destroyed, 2);
}

}  // namespace
