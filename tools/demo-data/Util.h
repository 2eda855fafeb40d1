// Small helpers shared by the demo-data generator: text splitting, a fixed-seed random source
// and the output tree that records every file it writes, in order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace demo {

std::vector<std::string> split(const std::string& text, char sep);
std::string trim(const std::string& text);
// Lines of a text file with comments ("#" to the end of the line) and blank lines removed.
std::vector<std::string> readManifestLines(const std::filesystem::path& file);
std::string readFile(const std::filesystem::path& file);
// printf-style formatting with one integer, as the game fills its name patterns.
std::string formatName(const std::string& pattern, int value);

// Deterministic generator (SplitMix64); the standard distributions are not portable, so ranges are
// drawn here.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [lo, hi] (inclusive).
    int range(int lo, int hi);
    bool chance(int percent) { return range(0, 99) < percent; }

private:
    std::uint64_t state_;
};

// A resource root being written: <root>/Resources_encrytion/<relative name>. Remembers the files in
// the order they were written, which is the order the packed tree alternates its pack names in.
class OutputTree {
public:
    explicit OutputTree(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path resources() const { return root_ / "Resources_encrytion"; }
    // Writes (or overwrites) a file; the name may hold folders.
    void write(const std::string& name, const std::string& bytes);
    void copyFrom(const std::string& name, const std::filesystem::path& source);
    const std::vector<std::string>& names() const { return names_; }

private:
    std::filesystem::path root_;
    std::vector<std::string> names_;
    std::map<std::string, bool> seen_;
};

// Empties a generated folder (only ever one of the generator's own output folders).
void resetFolder(const std::filesystem::path& folder);
// Gives every file below `folder` one fixed modification time.
void fixTimestamps(const std::filesystem::path& folder);

}  // namespace demo
