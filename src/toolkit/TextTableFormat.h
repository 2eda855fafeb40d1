// The text table's file format, shared by the game's reader and the demo-data tools:
// a preamble up to the first "|", then key "|" text "|" pairs. Line breaks right after a pair
// (or the preamble) separate entries; inside a text they are part of it.
#pragma once

#include <map>
#include <string>

namespace texttable {

// Every key and text of `content`, in key order. A trailing key without its closing "|" keeps
// what was read of it; content without a preamble "|" gives an empty table.
std::map<std::string, std::string> parse(const std::string& content);

}  // namespace texttable
