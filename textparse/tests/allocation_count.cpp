/*
 * Replaces the global operator new and delete with malloc and free, adding each requested size to
 * a running total that freeing never lowers.
 */
#include "textparse/tests/allocation_count.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t allocated_bytes = 0;
}  // namespace

void* operator new(std::size_t size) {
  allocated_bytes += size;
  // malloc(0) may return null, which would look like a failure here.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace textparse::tests {

std::size_t AllocatedBytes() { return allocated_bytes; }

}  // namespace textparse::tests
