// The three pools of board objects ("cellsprite", "effectsprite", "fruitsprite") get their
// constructors here; start-up, the tests, the benchmarks and the level driver call this before
// the pools are filled.
#pragma once

void registerBoardPools();
