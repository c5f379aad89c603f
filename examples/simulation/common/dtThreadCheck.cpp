// Under ThreadSanitizer only: the ordering of the parallel passes, and the
// reports to leave out that come from inside oneTBB, whose library is not
// instrumented and whose header code meets its own library's writes.
#include <dtParallelExecutionContainer.h>

#if defined(DT_THREAD_CHECK)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);

void DtThreadCheckHandOver(void* token) { __tsan_release(token); }
void DtThreadCheckTakeOver(void* token) { __tsan_acquire(token); }

// The scheduler's own bookkeeping in oneTBB's headers (tree nodes, wait
// contexts, stealing marks, the partitioner's range splits). None of these
// functions is on the stack while an item's member function runs, so a race
// in the items' own code is still reported.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libtbb.so\n"
         "race_top:oneapi/tbb/\n"
         "race:tbb::detail::d1::node::node\n"
         "race:tbb::detail::d1::tree_node\n"
         "race:tbb::detail::d1::wait_node\n"
         "race:tbb::detail::d1::wait_context\n"
         "race:fold_tree\n"
         "race:check_being_stolen\n"
         "race:mark_task_stolen\n"
         "race:affinity_slot\n"
         "race:offer_work\n"
         "race:is_divisible\n"
         // The copies of a pass's task body that oneTBB makes on the calling
         // thread after the hand-over, read as each task starts; only the
         // body's own frame, not the items' member functions it calls.
         "race_top:runShares\n";
}
#endif
