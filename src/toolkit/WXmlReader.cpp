/*
 * Merges parsed key and text pairs into one map shared through the singleton, so several preloaded
 * files layer over each other in call order.
 */
#include "toolkit/WXmlReader.h"

#include "toolkit/TextTableFormat.h"
#include "toolkit/WFile.h"

WXmlReader* WXmlReader::getInstance() {
    static WXmlReader* instance = new WXmlReader();
    return instance;
}

std::string WXmlReader::getContentFile(const std::string& path) { return WFile::getContentFile(path); }

void WXmlReader::preload(std::string path) {
    for (auto& entry : texttable::parse(getContentFile(path))) {
        table_[entry.first] = std::move(entry.second);
    }
    // Screens look these up for empty labels.
    table_[""] = "";
    // Set after the loop, so a file's own entry under either key is overwritten.
    table_[" "] = "";
}

std::string WXmlReader::getNodeTextByTagName(const std::string& key) const {
    const auto found = table_.find(key);
    return found != table_.end() ? found->second : std::string();
}
