// Writes the whole demo data set from the manifests: the demo tree, and, where the project's
// codecs are built in, the packed tree and the file-layer fixture folders.
#pragma once

#include <filesystem>
#include <string>

namespace demo {

struct GeneratorOptions {
    std::filesystem::path assets;    // the committed manifests
    std::filesystem::path demo;      // resource root of the demo tree
    std::filesystem::path packed;    // resource root of the packed tree ("" = none)
    std::filesystem::path fixtures;  // folder of the fixture folders ("" = none)
    std::filesystem::path fontFolder;
    std::filesystem::path licence;
    std::string key;                 // the resource key the packs are made with
};

// Throws std::runtime_error on a manifest error or a failed write.
void generate(const GeneratorOptions& options);

// True when the build includes the project's codecs (packs, MD5 names, Base64 layers).
bool haveCodecs();

}  // namespace demo
