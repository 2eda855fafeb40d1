// The repository keeps only text for the demo data: every tracked file of the generator and its
// manifests is text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "DemoDataFiles.h"

namespace {

bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) return false;
        for (int k = 1; k <= extra; ++k)
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

bool binary(const std::string& bytes) { return bytes.find('\0') != std::string::npos || !validUtf8(bytes); }

TEST(DemoSources, TextCheckTellsBinaryFromText) {
    EXPECT_FALSE(binary("fixed 1 size=6x6 # comment\n"));
    EXPECT_FALSE(binary("caf\xC3\xA9\n"));
    EXPECT_TRUE(binary(std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)));
    EXPECT_TRUE(binary("\xFF\xFB\x90\xC4"));
}

TEST(DemoSources, TrackedFilesOfTheGeneratorAndAssetsAreText) {
    // The checkout this test was compiled from, unless the test environment names one.
    const char* fromEnv = std::getenv("GAME_SOURCE_DIR");
    const std::string sourceDir =
        fromEnv ? fromEnv : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
    const char* source = sourceDir.c_str();
    std::vector<std::string> files;
    const std::string command = std::string("git -C '") + source + "' ls-files -- tools assets 2>/dev/null";
    if (FILE* p = popen(command.c_str(), "r")) {
        char line[1024];
        while (fgets(line, sizeof line, p)) {
            std::string f = line;
            while (!f.empty() && (f.back() == '\n' || f.back() == '\r')) f.pop_back();
            if (!f.empty()) files.push_back(f);
        }
        pclose(p);
    }
    if (files.empty()) {
        // Not a git checkout (an exported tree): every file below the two folders counts.
        for (const char* folder : {"tools", "assets"})
            for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(source) / folder))
                if (e.is_regular_file()) files.push_back(std::filesystem::relative(e.path(), source).string());
    }
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) EXPECT_FALSE(binary(testsupport::readPath(std::filesystem::path(source) / f))) << f;
}

}  // namespace
