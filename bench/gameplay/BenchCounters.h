// What the gameplay benchmarks share with the program's main file: the count of the replaced
// allocator, the one level world the program runs in and the demo level the program measures.
#pragma once

namespace leveldriver {
class GameplayWorld;
}

// Heap allocations made by the program so far (every global operator new).
long long gameplayBenchAllocations();
// The level world that main begins before the benchmarks run.
leveldriver::GameplayWorld& gameplayBenchWorld();
// The demo level with the most cells.
int largestDemoLevel();
