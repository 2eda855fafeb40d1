/*
 * Turns text into positioned letter boxes in two passes. The first splits it into paragraphs at
 * "\n", breaks these into lines and records each letter's pen position and each line's width. The
 * second can start only when the widths are complete, because the content box and the alignment
 * offsets depend on them. Heights grow upwards, so the first line has the largest y.
 */
#include "engine/label/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

// Float sums of advances land a hair off exact widths; a line that fits exactly must fit.
constexpr float kWrapTolerance = 1e-3f;

// The ranges of successive lines join without gaps, so a dropped space still gets a letter entry
// and letter indices keep matching the text.
struct Line {
    size_t begin = 0;  // indices into the paragraph
    size_t end = 0;
    size_t droppedEnd = 0;  // spaces dropped at the break: [end, droppedEnd)
};

}  // namespace

TextLayoutResult layoutText(const std::u32string& text, GlyphMetrics& metrics, float wrapWidth, float boxWidth,
                            float boxHeight, TextHAlignment hAlign, TextVAlignment vAlign) {
    TextLayoutResult result;
    const float lineHeight = metrics.lineHeight();
    result.lineHeight = lineHeight;

    // Pass 1: break into lines; letters get their pen position within their line.
    struct Placed {
        LayoutLetter letter;
        float pen = 0.f;
    };
    std::vector<Placed> placed;
    std::vector<float> widths;

    std::u32string paragraph;
    auto flushParagraph = [&]() {
        const size_t n = paragraph.size();
        std::vector<float> adv(n);
        for (size_t i = 0; i < n; ++i) adv[i] = metrics.advance(paragraph[i]);
        auto kern = [&](size_t i) { return metrics.kerning(paragraph[i - 1], paragraph[i]); };

        std::vector<Line> lines;
        size_t pos = 0;
        // An empty paragraph still makes one line, so a blank line takes up height.
        if (n == 0) lines.push_back(Line{});
        while (pos < n) {
            float width = 0.f;
            size_t j = pos;
            size_t lastSpace = pos;
            bool haveSpace = false;
            while (j < n) {
                const float step = (j > pos ? kern(j) : 0.f) + adv[j];
                // The j > pos test lets the first letter in even when it is wider than the limit;
                // without it the loop would never advance.
                if (wrapWidth > 0.f && j > pos && width + step > wrapWidth + kWrapTolerance) break;
                // A space that opens the line is no break point, since going back to it would
                // leave nothing on the line.
                if (paragraph[j] == U' ' && j > pos) {
                    lastSpace = j;
                    haveSpace = true;
                }
                width += step;
                ++j;
            }
            // The rest of the paragraph fits. Trailing spaces are kept here and count towards the
            // width, unlike those at a wrap.
            if (j == n) {
                lines.push_back(Line{pos, n, n});
                break;
            }
            // With advances of 10 and a limit of 35, "ab cd" overflows at 'c' (40) and goes back
            // to the space at 2. The first line is then [0, 2) with the space dropped, and the
            // next begins at 3. A word with no space before it is split where it overflows.
            if (paragraph[j] != U' ' && haveSpace) j = lastSpace;
            size_t end = j;
            while (end > pos && paragraph[end - 1] == U' ') --end;
            size_t next = j;
            while (next < n && paragraph[next] == U' ') ++next;
            lines.push_back(Line{pos, end, next});
            pos = next;
        }

        for (const Line& line : lines) {
            const int lineIndex = static_cast<int>(widths.size());
            float pen = 0.f;
            for (size_t i = line.begin; i < line.droppedEnd; ++i) {
                const bool dropped = i >= line.end;
                // A line's first letter takes no kerning, as in the measuring loop above, so the
                // pen ends at the width that was tested against the limit.
                if (!dropped && i > line.begin) pen += kern(i);
                Placed p;
                p.letter.code = paragraph[i];
                p.letter.line = lineIndex;
                p.letter.width = adv[i];
                p.letter.drawn = !dropped && metrics.hasGlyph(paragraph[i]);
                // Dropped spaces share the pen position at the line's end and do not widen it.
                p.pen = pen;
                placed.push_back(p);
                if (!dropped) pen += adv[i];
            }
            widths.push_back(pen);
        }
        paragraph.clear();
    };

    bool any = false;
    for (char32_t c : text) {
        if (c == U'\r') continue;
        any = true;
        if (c == U'\n') {
            flushParagraph();
        } else {
            paragraph.push_back(c);
        }
    }
    // "" gives no lines, while "a\n" gives two, the second empty. Text of only "\r" counts as
    // empty.
    if (any) flushParagraph();

    // Pass 2: content box and alignment.
    float widest = 0.f;
    for (float w : widths) widest = std::max(widest, w);
    result.width = boxWidth > 0.f ? boxWidth : widest;
    const float blockHeight = static_cast<float>(widths.size()) * lineHeight;
    result.height = boxHeight > 0.f ? boxHeight : blockHeight;

    // The top edge of the block of lines. For two lines of 20 in a box of 100, TOP gives 100,
    // CENTER 70 and BOTTOM 40, which puts the first line's bottom edge at 80, 50 or 20.
    float blockTop = result.height;
    if (vAlign == TextVAlignment::CENTER) blockTop = (result.height + blockHeight) / 2.f;
    if (vAlign == TextVAlignment::BOTTOM) blockTop = blockHeight;

    std::vector<float> offsets(widths.size(), 0.f);
    for (size_t k = 0; k < widths.size(); ++k) {
        // In a box 100 wide a line of 60 moves by 20 here, or by 40 for RIGHT. A line wider than
        // the box gets a negative offset.
        if (hAlign == TextHAlignment::CENTER) offsets[k] = (result.width - widths[k]) / 2.f;
        if (hAlign == TextHAlignment::RIGHT) offsets[k] = result.width - widths[k];
    }

    result.letters.reserve(placed.size());
    for (Placed& p : placed) {
        const int k = p.letter.line;
        p.letter.x = offsets[static_cast<size_t>(k)] + p.pen;
        p.letter.height = lineHeight;
        p.letter.y = blockTop - static_cast<float>(k + 1) * lineHeight;
        result.letters.push_back(p.letter);
    }
    result.lineWidths = std::move(widths);
    return result;
}

}  // namespace engine
