// The texture list: picture names kept in "data.txt" ("name|name|..."), whose textures the
// splash loads ahead of use. Its state (the names and the list file last used) is process-wide.
#pragma once

#include <functional>
#include <string>
#include <vector>

class WPreloadPlugins {
public:
    static WPreloadPlugins* getInstance();

    // Replaces the list by the names in the file (nothing for an empty path).
    void readValueFromFile(const std::string& path);
    // Remembers `path`, reads the list and hands every name, in order, to `fn`, or without `fn`
    // warms it with WSupport::checkTextureCache (nothing for an empty path).
    void preloadWithFile(const std::string& path, const std::function<void(const std::string&)>& fn);
    // Writes every name followed by "|" (an empty list writes nothing).
    void saveDataFile(const std::string& path);
    // Whether the name is in the list.
    bool _isExit(const std::string& name);
    // Adds a name that is not empty, not under the writable folder and not listed yet, then
    // writes the whole list back to the list file last used; false when refused.
    bool push_back(const std::string& name);

    const std::vector<std::string>& getNames() const { return names_; }
    const std::string& getListPath() const { return listPath_; }
    // Tests only: rebuilt empty, no list file remembered.
    void resetForTesting();

private:
    WPreloadPlugins() = default;
    std::vector<std::string> names_;
    std::string listPath_;
};
