// A fresh temporary folder, removed with everything in it when the holder goes away: for tests
// and for tools that need scratch space (the level driver's plays).
#pragma once

#include <string>

namespace testsupport {

class ScratchFolder {
public:
    // Made under the system's temporary folder as "<label>-XXXXXX"; path() is "" when the
    // folder cannot be made.
    explicit ScratchFolder(const std::string& label = "scratch");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Ends with "/" ("" when the folder could not be made).
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + relative; }

    // Writes `bytes` at `relative`, creating the folders on the way; the full path, or "" when
    // the file cannot be written.
    std::string write(const std::string& relative, const std::string& bytes) const;

    // The whole file; "" when it cannot be read.
    static std::string read(const std::string& full);

private:
    std::string path_;
};

}  // namespace testsupport
