// Frame cost of the heads-up layers at their busiest, printed against its target; run by the
// scenes benchmark program after its boots. Returns 0 when the stage could be built.
#pragma once

int runHeadsUpBench();
