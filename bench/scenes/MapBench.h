// The world map's costs against their targets: building the map, a frame during a fling from
// the first level to the last, and one refresh of every node. Boots the game itself, so it
// runs in a process of its own. Returns 0 when the map could be built.
#pragma once

int runMapBench();
