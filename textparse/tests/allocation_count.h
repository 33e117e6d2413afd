// Counts every allocation of the program that links allocation_count.cpp,
// so that a test can bound what a piece of work allocates.
#pragma once

#include <cstddef>

namespace textparse::tests {

std::size_t AllocatedBytes();

// Bytes allocated while `work` runs.
template <typename Work>
std::size_t AllocatedBy(Work work) {
  std::size_t before = AllocatedBytes();
  work();
  return AllocatedBytes() - before;
}

}  // namespace textparse::tests
