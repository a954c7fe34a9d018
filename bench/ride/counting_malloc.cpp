// malloc, calloc, realloc and the aligned forms, defined in the program so every library's
// calls come here first, counted on the main thread and passed on to the C library's own.

#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "counting_allocator.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t align, size_t size);
void __libc_free(void* p);
}

namespace vandrell::bench {
namespace {

uint64_t gMallocs = 0;
// Set by the first count after static start-up; malloc runs before any constructor.
pthread_t gMain;
bool gMainKnown = false;

struct MainThreadMark {
  MainThreadMark() {
    gMain = pthread_self();
    gMainKnown = true;
  }
} gMark;

int gTraceLeft = 0;
bool gTracing = false;

// While tracing, each counted call writes its call stack to stderr (binary offsets, for
// addr2line), without allocating.
void Trace() {
  if (gTracing || gTraceLeft <= 0) return;
  gTracing = true;
  --gTraceLeft;
  void* frames[24];
  const int n = backtrace(frames, 24);
  static const char kMark[] = "--- malloc\n";
  if (write(2, kMark, sizeof kMark - 1) < 0) {}
  backtrace_symbols_fd(frames, n, 2);
  gTracing = false;
}

inline void Count() {
  if (gMainKnown && pthread_equal(pthread_self(), gMain)) {
    ++gMallocs;
    if (gTraceLeft > 0) Trace();
  }
}

}  // namespace

uint64_t MainThreadMallocs() { return gMallocs; }

void TraceMallocs(int count) {
  if (count > 0) {
    // backtrace loads its unwinder on first use, which allocates: do that now.
    void* warm[2];
    backtrace(warm, 2);
  }
  gTraceLeft = count;
}

}  // namespace vandrell::bench

extern "C" {

void* malloc(size_t size) {
  vandrell::bench::Count();
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  vandrell::bench::Count();
  return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) {
  vandrell::bench::Count();
  return __libc_realloc(p, size);
}

void free(void* p) { __libc_free(p); }

void* memalign(size_t align, size_t size) {
  vandrell::bench::Count();
  return __libc_memalign(align, size);
}

void* aligned_alloc(size_t align, size_t size) {
  vandrell::bench::Count();
  return __libc_memalign(align, size);
}

int posix_memalign(void** out, size_t align, size_t size) {
  vandrell::bench::Count();
  void* p = __libc_memalign(align, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

}  // extern "C"
