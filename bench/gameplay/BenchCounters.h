// What the gameplay benchmarks share with the program's main file: the count of the replaced
// allocator and the one level world the program runs in.
#pragma once

namespace leveldriver {
class GameplayWorld;
}

// Heap allocations made by the program so far (every global operator new).
long long heapAllocationsSoFar();
// The level world that main begins before the benchmarks run.
leveldriver::GameplayWorld& benchGameplayWorld();
