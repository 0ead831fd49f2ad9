#pragma once
// Memory for buffers of megabytes (a definition file read whole, the words
// found in it, an object being built). A page of fresh memory costs a fault
// at its first touch, a few microseconds each on a virtual machine: for a
// 5 MB buffer that is more than the copy into it. Where the system offers
// large pages on request (Linux's transparent huge pages), such a buffer
// asks for them and is touched with hundreds of times fewer faults. Only a
// matter of time: the bytes are the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace toolkit::platform {

// Asks for large pages for the memory of [data, data + size) not touched
// yet, where the system has them; only the whole large pages inside the
// range can be asked for. Nothing is reported: the memory is usable either
// way.
void PreferLargePages(void* data, std::size_t size);

// Takes room for `n` elements in a vector or string, in large pages where
// the buffer is new: call it before the bytes are written.
template <typename Buffer>
void ReserveLarge(Buffer& buffer, std::size_t n) {
  if (n <= buffer.capacity()) return;
  buffer.reserve(n);
  PreferLargePages(buffer.data(), buffer.capacity() * sizeof(*buffer.data()));
}

// Memory of `bytes` bytes: from the system directly, on a large page's
// boundary and in large pages where they are offered, for a megabyte or
// more; from the usual heap below that. Throws std::bad_alloc.
void* AllocateLarge(std::size_t bytes);
// Gives back what AllocateLarge(bytes) gave, with the same `bytes`.
void FreeLarge(void* data, std::size_t bytes) noexcept;

// An allocator for containers that hold such buffers.
template <typename T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <typename U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreeLarge(p, n * sizeof(T)); }
  friend bool operator==(LargeAllocator, LargeAllocator) { return true; }
};

// A text of megabytes (a definition file read whole), and bytes (an object).
using LargeText = std::basic_string<char, std::char_traits<char>, LargeAllocator<char>>;
using LargeBytes = std::vector<std::uint8_t, LargeAllocator<std::uint8_t>>;

}  // namespace toolkit::platform
