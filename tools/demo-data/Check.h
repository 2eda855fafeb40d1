// Structural check of a written demo data set against the manifests, without game code: every
// listed file with its size, the fonts, skeletons, text table, texture list, digit lines, both
// level files with the level rules and coverage, and the packs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Generator.h"

namespace demo {

// Every problem found, one line each; empty when the set is sound.
std::vector<std::string> check(const GeneratorOptions& options);

// Differences between two folders (names and bytes), for the determinism check.
std::vector<std::string> compareTrees(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace demo
