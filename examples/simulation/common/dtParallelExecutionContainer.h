// Containers that run one member function on every item they hold, either one
// item after the other on the calling thread or spread over the worker
// threads of a oneTBB task arena, kept from pass to pass while the thread
// limit stays the same. The fleet keeps its vehicles and its publishers in
// them. The containers hold pointers only; their owner decides
// when the items are deleted (deleteAndClear).
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>
#include <unordered_set>
#include <vector>

// ThreadSanitizer cannot see the ordering oneTBB's own (uninstrumented)
// library gives between the calling thread and the workers; under it the
// parallel path states that ordering itself (dtThreadCheck.cpp).
#if defined(__SANITIZE_THREAD__)
#define DT_THREAD_CHECK 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define DT_THREAD_CHECK 1
#endif
#endif
#if defined(DT_THREAD_CHECK)
// What one thread wrote before handing over is seen by a thread that takes over.
void DtThreadCheckHandOver(void* token);
void DtThreadCheckTakeOver(void* token);
#endif

// Marks the start and end of a pass in which publishers send from several
// threads at once.
void DtEnterParallelExecutionSection();
void DtLeaveParallelExecutionSection();

template <class T>
class DtExecutionContainer {
public:
  virtual void add(T* item) = 0;
  virtual void remove(T* item) = 0;
  virtual void clear() = 0;
  virtual void deleteAndClear() = 0;
  virtual void executeMethod(void (T::*method)()) = 0;
  virtual void executeMethod(bool (T::*method)()) = 0;
  virtual ~DtExecutionContainer() {}
};

template <class T>
class DtParallelExecutionContainer : public DtExecutionContainer<T> {
public:
  typedef typename std::vector<T*>::iterator iterator;

  // Runs a member function on the items whose index lies in a range, in
  // increasing index order; a bool result is dropped.
  template <class R>
  class ExecutableItem {
  public:
    typedef R (T::*Method)();
    ExecutableItem(std::vector<T*>* items, Method method) : items_(items), method_(method) {}
    void operator()(const tbb::blocked_range<size_t>& range) const {
      for (size_t i = range.begin(); i != range.end(); ++i) ((*items_)[i]->*method_)();
    }

  private:
    std::vector<T*>* items_;
    Method method_;
  };

  DtParallelExecutionContainer() : parallel_(true), maxNumberThreads_(-1) {}

  // Duplicates are kept: an item added twice runs twice per pass.
  void add(T* item) override { items_.push_back(item); }
  // Removes every occurrence; the item itself is not deleted.
  void remove(T* item) override {
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i] != item) items_[kept++] = items_[i];
    items_.resize(kept);
  }
  void clear() override { items_.clear(); }
  // Deletes every item once, in order, skipping null entries and later
  // occurrences of an item already deleted, then forgets them all.
  void deleteAndClear() override {
    std::unordered_set<T*> deleted;
    for (iterator it = begin(); it != end(); ++it) {
      T* item = *it;
      if (item && deleted.insert(item).second) delete item;
    }
    clear();
  }

  void executeMethod(void (T::*method)()) override {
    if (isParallel())
      executeMethodParallel(method);
    else
      executeMethodSerial(method);
  }
  void executeMethod(bool (T::*method)()) override {
    if (isParallel())
      executeMethodParallel(method);
    else
      executeMethodSerial(method);
  }

  ~DtParallelExecutionContainer() override {}

  virtual bool empty() const { return items_.empty(); }
  virtual size_t count() const { return items_.size(); }
  virtual iterator begin() { return items_.begin(); }
  virtual iterator end() { return items_.end(); }

  virtual void setParallel(bool on) { parallel_ = on; }
  virtual bool isParallel() const { return parallel_; }
  // The task arena's maximum concurrency, the calling thread included; -1
  // (and 0 or anything below -1) lets oneTBB choose. Takes effect at the
  // next parallel pass, which builds a new arena for it.
  virtual void setMaxNumberThreads(int n) { maxNumberThreads_ = n; }
  virtual int maxNumberThreads() const { return maxNumberThreads_; }

  virtual void executeMethodParallel(void (T::*method)()) { runParallel(ExecutableItem<void>(&items_, method)); }
  virtual void executeMethodParallel(bool (T::*method)()) { runParallel(ExecutableItem<bool>(&items_, method)); }
  virtual void executeMethodSerial(void (T::*method)()) {
    for (iterator it = begin(); it != end(); ++it) ((*it)->*method)();
  }
  virtual void executeMethodSerial(bool (T::*method)()) {
    for (iterator it = begin(); it != end(); ++it) ((*it)->*method)();
  }

  virtual void beginParallel() { DtEnterParallelExecutionSection(); }
  virtual void endParallel() { DtLeaveParallelExecutionSection(); }

private:
  template <class Body>
  void runParallel(const Body& body) {
    const size_t n = items_.size();
    tbb::task_arena& arena = arenaForThisPass();
    beginParallel();
    try {
      if (n > 0) arena.execute([&]() { runShares(n, arena.max_concurrency(), body); });
    } catch (...) {
      // The section must close even when an item throws.
      endParallel();
      throw;
    }
    endParallel();
  }

  // Each of the arena's threads runs its own share of the items, a few at a
  // time, then helps with the shares of the others. A share stays with its
  // thread from pass to pass, so its items stay in that thread's cache, and a
  // fast core takes over what a slow one has not started. oneTBB's automatic
  // partitioner cuts a thousand cheap items into hundreds of tasks, each
  // costing about as much to hand out as its items take to run.
  template <class Body>
  void runShares(size_t n, int threads, const Body& body) {
    if (shares_.size() < static_cast<size_t>(threads)) shares_ = std::vector<Share>(threads);
    const size_t t = static_cast<size_t>(threads);
    const size_t chunk = std::max<size_t>(1, std::min<size_t>(kMaxChunk, n / (t * kChunksPerShare)));
    for (size_t k = 0; k < t; ++k) {
      shares_[k].next.store(n * k / t, std::memory_order_relaxed);
      shares_[k].end = n * (k + 1) / t;
    }
#if defined(DT_THREAD_CHECK)
    // Tokens at fixed addresses: a worker takes the pass over before it reads
    // anything the calling thread wrote, the lambda's captures included.
    // Also when an item throws: the workers' last reads of this pass come
    // before whatever the calling thread does next.
    static int toWorkers, fromWorkers;
    struct HandBack {
      ~HandBack() { DtThreadCheckHandOver(&fromWorkers); }
    };
    struct TakeBack {
      ~TakeBack() { DtThreadCheckTakeOver(&fromWorkers); }
    };
#endif
    auto work = [&](const tbb::blocked_range<int>& tasks) {
#if defined(DT_THREAD_CHECK)
      DtThreadCheckTakeOver(&toWorkers);
      HandBack back;
#endif
      int own = tbb::this_task_arena::current_thread_index();
      if (own < 0 || own >= threads) own = tasks.begin();
      for (int j = 0; j < threads; ++j) {
        Share& share = shares_[static_cast<size_t>((own + j) % threads)];
        // Look before taking: reading a finished share leaves its line
        // shared, where taking would bounce it between the threads that
        // finish last.
        while (share.next.load(std::memory_order_relaxed) < share.end) {
          // Once an item has thrown, the pass stops handing out items.
          if (tbb::is_current_task_group_canceling()) return;
          const size_t first = share.next.fetch_add(chunk, std::memory_order_relaxed);
          if (first >= share.end) break;
          body(tbb::blocked_range<size_t>(first, std::min(first + chunk, share.end), 1));
        }
      }
    };
#if defined(DT_THREAD_CHECK)
    DtThreadCheckHandOver(&toWorkers);
    TakeBack takeBack;
#endif
    tbb::parallel_for(tbb::blocked_range<int>(0, threads, 1), work, tbb::static_partitioner());
  }

  // Building an arena and starting its workers costs more than a pass over
  // a thousand items, so one arena serves every pass until the limit changes.
  tbb::task_arena& arenaForThisPass() {
    const int limit = (maxNumberThreads_ > 0) ? maxNumberThreads_ : int(tbb::task_arena::automatic);
    if (!arena_ || arenaLimit_ != limit) {
      arena_.reset();
      arena_.reset(new tbb::task_arena(limit, 1, tbb::task_arena::priority::normal));
      arenaLimit_ = limit;
      arena_->initialize();
    }
    return *arena_;
  }

  // The items [next, end) of one share not yet handed out; next runs past end
  // once the share is done.
  struct alignas(64) Share {
    std::atomic<size_t> next{0};
    size_t end = 0;
  };
  static constexpr size_t kChunksPerShare = 8;
  static constexpr size_t kMaxChunk = 64;

  std::vector<Share> shares_;
  std::vector<T*> items_;
  bool parallel_;
  int maxNumberThreads_;
  std::unique_ptr<tbb::task_arena> arena_;
  int arenaLimit_ = 0;
};

// A container of publishers with the two publishing passes.
template <class P>
class DtPublisherContainer : public DtParallelExecutionContainer<P> {
public:
  // Sends every publisher's state now.
  virtual void forceUpdate() { this->executeMethod(static_cast<void (P::*)()>(&P::forceUpdate)); }
  // Sends what is due: each publisher decides by its thresholds.
  virtual void tick() { this->executeMethod(static_cast<bool (P::*)()>(&P::parallelTick)); }
};
