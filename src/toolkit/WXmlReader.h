// The text table: every text a screen shows, looked up by its "txt_" key. Read from
// "strings.data" (a preamble up to the first "|", then key "|" text "|" pairs); not XML.
#pragma once

#include <map>
#include <string>

class WXmlReader {
public:
    static WXmlReader* getInstance();

    // Parses the file at `path` into the table; keys already present are overwritten by the
    // file's, others stay.
    void preload(std::string path);
    // The whole file through the file layer (packs deciphered); "" when it cannot be read.
    std::string getContentFile(const std::string& path);
    // "" for a key that is not in the table (a look-up never adds the key).
    std::string getNodeTextByTagName(const std::string& key) const;

    const std::map<std::string, std::string>& table() const { return table_; }
    void clearForTesting() { table_.clear(); }

private:
    WXmlReader() = default;
    std::map<std::string, std::string> table_;
};
