#pragma once
// Heap allocations made by the process so far (linked into a benchmark with AllocationCounter.cpp).
namespace bench {
long long AllocationCount();
}
