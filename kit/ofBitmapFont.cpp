/*
 * Places each glyph cell from the pen's exact column and line, rounding per cell, and serves glyph
 * rows from a table indexed from byte 32.
 */
#include "ofBitmapFont.h"

#include <cmath>

namespace {

// The misc-fixed 8x13 font, made by tools/make_bitmap_font.py.
const unsigned char glyphs[ofBitmapLastGlyph - ofBitmapFirstGlyph + 1][ofBitmapGlyphHeight] = {
#include "ofBitmapFontData.inc"
};

// Halves round up: 2.5 gives 3, -2.5 gives -2.
int nearestPixel(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

void ofLayoutBitmapString(const std::string& text, float x, float y, std::vector<ofBitmapGlyphCell>& cells) {
    cells.clear();
    int column = 0, line = 0;
    int top = nearestPixel(y) - ofBitmapGlyphAscent;
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= ofBitmapFirstGlyph && c <= ofBitmapLastGlyph) {
            cells.push_back({c, nearestPixel(x + double(column) * ofBitmapGlyphWidth), top});
            ++column;
        } else if (c == '\n') {
            column = 0;
            ++line;
            top = nearestPixel(y + double(line) * ofBitmapLineStep) - ofBitmapGlyphAscent;
        } else if (c == '\t') {
            // Column 3 goes on to 8, column 8 to 16.
            column = (column / ofBitmapTabColumns + 1) * ofBitmapTabColumns;
        }
    }
}

const unsigned char* ofBitmapGlyphRows(unsigned char character) {
    return glyphs[character - ofBitmapFirstGlyph];
}
