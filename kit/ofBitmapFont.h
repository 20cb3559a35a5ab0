#pragma once
// The built-in bitmap font and the placement of a text's glyphs: plain
// code without GL, so the layout can be checked without a window.

#include <string>
#include <vector>

constexpr int ofBitmapGlyphWidth = 8;    // also the pen's step per glyph
constexpr int ofBitmapGlyphHeight = 13;
constexpr int ofBitmapGlyphAscent = 11;  // glyph rows above the baseline
constexpr float ofBitmapLineStep = 13.6f;
constexpr int ofBitmapTabColumns = 8;
constexpr unsigned char ofBitmapFirstGlyph = 32;
constexpr unsigned char ofBitmapLastGlyph = 127;

// One glyph of a laid-out text: its byte and the top-left pixel of its
// cell. A cell is 8 px wide and 14 tall, from 11 rows above the baseline to
// 3 below; the glyph fills its top 13 rows, so the last row stays empty.
struct ofBitmapGlyphCell {
    unsigned char character;
    int x;
    int top;
    bool operator==(const ofBitmapGlyphCell& o) const {
        return character == o.character && x == o.x && top == o.top;
    }
};

// Replaces `cells` with the glyphs of `text` drawn with its first baseline
// starting at (x, y). Bytes 32 to 127 take a cell and move the pen 8 px
// right; a line feed goes back to x, 13.6 px lower, at column 0; a tab goes
// on to the next column that is a multiple of 8; every other byte is
// skipped and leaves no gap. The pen keeps exact positions; each cell is
// put on the nearest whole pixel (halves go right and down), so line k's
// baseline is y + 13.6 k rounded, and no rounding error builds up.
void ofLayoutBitmapString(const std::string& text, float x, float y, std::vector<ofBitmapGlyphCell>& cells);

// The glyph of a byte from 32 to 127: 13 rows, top first, one byte a row
// with the leftmost pixel in the most significant bit.
const unsigned char* ofBitmapGlyphRows(unsigned char character);
