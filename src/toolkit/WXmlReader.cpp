#include "toolkit/WXmlReader.h"

#include "toolkit/WFile.h"

WXmlReader* WXmlReader::getInstance() {
    static WXmlReader* instance = new WXmlReader();
    return instance;
}

std::string WXmlReader::getContentFile(const std::string& path) { return WFile::getContentFile(path); }

void WXmlReader::preload(std::string path) {
    const std::string content = getContentFile(path);
    std::string key;
    std::string text;
    bool inText = false;
    // Starts set so that a line break right after the preamble's "|" is dropped like one after a
    // pair; otherwise it would become the start of the first key.
    bool afterPair = true;
    const std::size_t preamble = content.find('|');
    const std::size_t start = preamble == std::string::npos ? content.size() : preamble + 1;
    for (std::size_t i = start; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '|') {
            if (inText) {
                table_[key] = text;
                key.clear();
                text.clear();
                inText = false;
                afterPair = true;
            } else {
                inText = true;
            }
        } else if ((c == '\r' || c == '\n') && afterPair) {
            continue;
        } else {
            (inText ? text : key) += c;
            afterPair = false;
        }
    }
    table_[key] = text;
    table_[""] = "";
    table_[" "] = "";
}

std::string WXmlReader::getNodeTextByTagName(std::string key) { return table_[key]; }
