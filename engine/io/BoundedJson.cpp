/*
 * Parses JSON text within a size and a nesting limit. The size is checked before any parsing; then
 * RapidJSON's reader sends its events through a handler that tracks open arrays and objects and
 * forwards them to the document being populated. When the handler refuses an event the reader
 * stops, and the outcome is sorted into too deep, invalid or parsed.
 */
#include "engine/io/BoundedJson.h"

#include <cstdint>

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace engine {

namespace {

// Passes the parser's events on to the document while counting how deep the arrays and
// objects nest; a level past the bound stops the parse, so the document never holds more
// open levels than the reader accepts.
class DepthBoundHandler {
public:
    DepthBoundHandler(rapidjson::Document& doc, int maxDepth) : doc_(doc), maxDepth_(maxDepth) {}
    bool tooDeep() const { return tooDeep_; }

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned i) { return doc_.Uint(i); }
    bool Int64(std::int64_t i) { return doc_.Int64(i); }
    bool Uint64(std::uint64_t i) { return doc_.Uint64(i); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return doc_.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) { return doc_.String(text, length, copy); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return doc_.Key(text, length, copy); }
    // enter() runs first, so a container past the bound is never opened in the document.
    bool StartObject() { return enter() && doc_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return doc_.EndObject(members);
    }
    bool StartArray() { return enter() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return doc_.EndArray(elements);
    }

private:
    // With maxDepth_ 2, the text [[[1]]] takes depth_ to 1, 2 and then 3, where the false return
    // ends the parse. Closing events lower it again, so [[1],[2]] reaches only 2.
    bool enter() {
        if (++depth_ <= maxDepth_) return true;
        tooDeep_ = true;
        return false;
    }

    rapidjson::Document& doc_;
    const int maxDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

bool parseBoundedJson(std::string_view text, const JsonBounds& bounds, rapidjson::Document& doc, std::string& error) {
    // Clears an earlier result, so the size refusal below also leaves doc null.
    doc.SetNull();
    if (text.size() > bounds.maxBytes) {
        error = "larger than " + std::to_string(bounds.maxBytes) + " bytes";
        return false;
    }
    DepthBoundHandler handler(doc, bounds.maxDepth);
    rapidjson::ParseResult parsed;
    // Populate() takes over the parsed root only when this returns true; after an error doc stays
    // null.
    auto generate = [&](rapidjson::Document&) {
        rapidjson::MemoryStream memory(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> bytes(memory);
        rapidjson::Reader reader;
        parsed = reader.Parse<rapidjson::kParseIterativeFlag>(bytes, handler);
        return !parsed.IsError();
    };
    doc.Populate(generate);
    // Tested first because a depth stop also leaves parsed in error and would be reported as
    // invalid JSON.
    if (handler.tooDeep()) {
        error = "nested deeper than " + std::to_string(bounds.maxDepth) + " levels at offset " +
                std::to_string(parsed.Offset());
        return false;
    }
    if (parsed.IsError()) {
        error = "not valid JSON at offset " + std::to_string(parsed.Offset());
        return false;
    }
    return true;
}

}  // namespace engine
