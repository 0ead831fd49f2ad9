#include "toolkit/platform/memory.hpp"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace toolkit::platform {
namespace {

// A large page covers 2 MiB on its own boundary.
constexpr std::uintptr_t kLargePage = std::uintptr_t{1} << 21;
// Below this a buffer is taken from the heap: a mapping of its own would
// cost more than the faults it saves.
constexpr std::size_t kOwnMapping = std::size_t{1} << 20;

constexpr std::size_t RoundedUp(std::size_t bytes) {
  return (bytes + kLargePage - 1) & ~(kLargePage - 1);
}

}  // namespace

void PreferLargePages(void* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (start + size) & ~(kLargePage - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

void* AllocateLarge(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= kOwnMapping) {
    // Mapped with a large page to spare, then cut to the boundary: the
    // system gives no alignment beyond its small pages.
    const std::size_t size = RoundedUp(bytes);
    void* mapped = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    if (first > start) munmap(mapped, first - start);
    const std::uintptr_t tail = start + size + kLargePage - (first + size);
    if (tail > 0) munmap(reinterpret_cast<void*>(first + size), tail);
    madvise(reinterpret_cast<void*>(first), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(first);
  }
#endif
  return ::operator new(bytes);
}

void FreeLarge(void* data, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= kOwnMapping) {
    munmap(data, RoundedUp(bytes));
    return;
  }
#endif
  ::operator delete(data);
}

}  // namespace toolkit::platform
