/*
 * Provides text splitting, file reading, seeded random numbers and control of the output folder.
 * Manifest reading is built from readFile, split and trim, and both new and copied files go
 * through OutputTree::write, which keeps the name list complete. resetFolder belongs before the
 * writes and fixTimestamps after them, since a later write would change a file's time again.
 */
#include "Util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace demo {

namespace fs = std::filesystem;

// Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == sep) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

// Stripping "\r" as well lets files with Windows line ends read the same.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> readManifestLines(const fs::path& file) {
    std::vector<std::string> lines;
    for (const auto& raw : split(readFile(file), '\n')) {
        std::string line = raw;
        const auto hash = line.find('#');
        // Cutting the comment before trimming also removes the blanks ahead of it: "hero  # main"
        // gives "hero".
        if (hash != std::string::npos) line.erase(hash);
        line = trim(line);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The pattern is used as the format string itself, so it must hold no conversion other than one
// for an int. Results beyond 511 characters are cut.
std::string formatName(const std::string& pattern, int value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), value);
    return buffer;
}

// Unsigned wrap-around is part of the algorithm. Each call moves the state on, so an added or
// removed draw changes the values that later callers get.
std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Rng::range(int lo, int hi) {
    // An empty or single-value range returns without drawing, so it leaves the sequence where it
    // was.
    if (hi <= lo) return lo;
    // For range(0, 99) the span is 100 and the remainder runs from 0 to 99.
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(next() % span);
}

OutputTree::OutputTree(fs::path root) : root_(std::move(root)) {}

void OutputTree::write(const std::string& name, const std::string& bytes) {
    const fs::path path = resources() / name;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
    // Rewriting a file replaces its bytes but keeps its first place in names_, without a second
    // entry.
    if (!seen_[name]) {
        seen_[name] = true;
        names_.push_back(name);
    }
}

void OutputTree::copyFrom(const std::string& name, const fs::path& source) {
    write(name, readFile(source));
}

namespace {
const char* const kMarker = ".demo-data";

// The shape of an output written before folders carried the marker: resource roots only.
bool looksGenerated(const fs::path& folder) {
    // Any loose file other than README.txt, or a subfolder holding anything but the resource
    // folder, makes the answer false. The spelling of that folder must stay equal to the one in
    // OutputTree::resources().
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name == "Resources_encrytion" || name == "README.txt") continue;
        if (!e.is_directory()) return false;
        for (const auto& inner : fs::directory_iterator(e.path()))
            if (inner.path().filename() != "Resources_encrytion") return false;
    }
    return true;
}
}  // namespace

void resetFolder(const fs::path& folder) {
    // Only a folder this generator made (it carries the marker) or an empty one is cleared, so a
    // mistyped output path never wipes anything else.
    if (fs::exists(folder) && !fs::is_empty(folder) && !fs::exists(folder / kMarker) && !looksGenerated(folder))
        throw std::runtime_error("refusing to clear " + folder.string() + ": not a demo-data output folder");
    // This removes the marker too. It is written again before any content, so a generation that
    // stops halfway leaves a folder the next run may clear.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / kMarker) << "written by tools/demo-data; cleared on every generation\n";
}

void fixTimestamps(const fs::path& folder) {
    // Every file gets the same time (2020-01-01 00:00 UTC), so archives of two generations are
    // identical too.
    struct timespec times[2];
    // Entry 0 is the access time and entry 1 the modification time; utimensat takes both.
    times[0].tv_sec = times[1].tv_sec = 1577836800;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && utimensat(AT_FDCWD, e.path().c_str(), times, 0) != 0)
            throw std::runtime_error("cannot set the time of " + e.path().string());
}

}  // namespace demo
