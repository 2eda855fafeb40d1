/*
 * Reads the editable text source and the list of text keys, and writes entries as a table with "|"
 * after each field. The writer escapes nothing, so readTextSource refuses any entry containing
 * that separator.
 */
#include "Content.h"

#include <stdexcept>

namespace demo {

std::vector<TextEntry> readTextSource(const std::filesystem::path& file) {
    std::vector<TextEntry> entries;
    for (const auto& raw : split(readFile(file), '\n')) {
        std::string line = trim(raw);
        // Only a leading "#" makes a comment here, unlike in readManifestLines, so a text may
        // contain one.
        if (line.empty() || line[0] == '#') continue;
        TextEntry e;
        if (line.rfind("crlf ", 0) == 0) {
            e.crlf = true;
            line = trim(line.substr(5));
        }
        // The first " = " splits the line, so "a = b = c" gives key "a" and text "b = c".
        const auto eq = line.find(" = ");
        if (eq == std::string::npos) throw std::runtime_error("text line without \" = \": " + line);
        e.key = trim(line.substr(0, eq));
        const std::string text = line.substr(eq + 3);
        for (size_t i = 0; i < text.size(); ++i) {
            // Backslash and "n" become one newline; any other backslash is kept as it stands.
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                e.text += '\n';
                ++i;
            } else {
                e.text += text[i];
            }
        }
        if (e.key.find('|') != std::string::npos || e.text.find('|') != std::string::npos)
            throw std::runtime_error("\"|\" cannot appear in the text table: " + line);
        entries.push_back(e);
    }
    return entries;
}

std::vector<std::pair<std::string, bool>> readTextKeys(const std::filesystem::path& file) {
    std::vector<std::pair<std::string, bool>> keys;
    for (const auto& line : readManifestLines(file)) {
        const auto space = line.find(' ');
        // The flag is true only when exactly "%d" follows the key, as in "score %d".
        if (space == std::string::npos) keys.emplace_back(line, false);
        else keys.emplace_back(line.substr(0, space), trim(line.substr(space)) == "%d");
    }
    return keys;
}

std::string writeTextTable(const std::vector<TextEntry>& entries) {
    std::string data = "strings 1|\n";
    // A text may span lines, so the "|" after it marks its end, not the line break.
    for (const auto& e : entries) data += e.key + "|" + e.text + "|" + (e.crlf ? "\r\n" : "\n");
    return data;
}


}  // namespace demo
