// A fresh temporary folder per test, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <ftw.h>

namespace testsupport {

// Owns the folder: it exists from construction to destruction, so paths taken from it must not be
// used afterwards.
class ScratchFolder {
public:
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and the pattern must
    // end with them.
    explicit ScratchFolder(const std::string& label = "scratch") {
        std::string pattern = "/tmp/" + label + "-XXXXXX";
        if (::mkdtemp(&pattern[0]) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern + "/";
    }
    // Contents are visited before their folder, since only an empty folder can be removed, and
    // symbolic links are removed without being followed.
    ~ScratchFolder() {
        ::nftw(path_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
               FTW_DEPTH | FTW_PHYS);
    }
    // A copy would delete the same folder a second time.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Ends with "/".
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + relative; }

    // Writes `bytes` at `relative`, creating the folders on the way; returns the full path.
    std::string write(const std::string& relative, const std::string& bytes) const {
        const std::string full = path_ + relative;
        // The search starts behind the root, so "a/b.txt" creates only "a". Results of mkdir are
        // ignored because the folder may already exist.
        for (std::size_t slash = full.find('/', path_.size()); slash != std::string::npos;
             slash = full.find('/', slash + 1)) {
            ::mkdir(full.substr(0, slash).c_str(), 0755);
        }
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + full);
        }
        return full;
    }

    // A file that cannot be opened reads as an empty string.
    static std::string read(const std::string& full) {
        std::ifstream in(full, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};

}  // namespace testsupport
