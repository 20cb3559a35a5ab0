// Where each byte of a text goes in the bitmap font, without GL.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofBitmapFont.h"

namespace {

using Cells = std::vector<ofBitmapGlyphCell>;

// The default anchor (10, 20) is the one most cases use. The cells start from an empty vector, so
// only what ofLayoutBitmapString appends is returned.
Cells layout(const std::string& text, float x = 10, float y = 20) {
    Cells cells;
    ofLayoutBitmapString(text, x, y, cells);
    return cells;
}

struct LayoutCase {
    const char* name;
    std::string text;
    float x, y;
    Cells expected;  // cell tops lie 11 rows above the baseline
};
// A failing case is named by its name, not by its bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class BitmapLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BitmapLayout, PlacesEachCell) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(layout(c.text, c.x, c.y), c.expected);
}

// Each cell advances x by 8. A tab moves to the next multiple of 8 columns counted from the line's
// start, so "abc\tx" at x 10 puts x at column 8: 10 + 8·8 = 74. In "12345678\tx" the tab starts on
// column 8 and goes to column 16, which is 16·8 = 128. Tops are the rounded baseline minus 11: at
// y 10.5 and 20.5, a is at 11 and its top is 9.5, rounded to 10. At y 19.6, the second baseline is
// 33.2, so its top is 22.2, rounded to 22.
const LayoutCase kCases[] = {
    {"Empty", "", 10, 20, {}},
    {"PrintableBytesStepEightPixels", "A b~", 10, 20, {{'A', 10, 9}, {' ', 18, 9}, {'b', 26, 9}, {'~', 34, 9}}},
    {"DeleteTakesACell", "a\x7f" "b", 10, 20, {{'a', 10, 9}, {127, 18, 9}, {'b', 26, 9}}},
    {"TabFromColumnZeroGoesToEight", "\tx", 10, 20, {{'x', 74, 9}}},
    {"TabGoesToTheNextMultipleOfEight", "abc\tx", 10, 20, {{'a', 10, 9}, {'b', 18, 9}, {'c', 26, 9}, {'x', 74, 9}}},
    {"TabOnAMultipleOfEightGoesOnEight",
     "12345678\tx",
     0,
     20,
     {{'1', 0, 9}, {'2', 8, 9}, {'3', 16, 9}, {'4', 24, 9}, {'5', 32, 9}, {'6', 40, 9}, {'7', 48, 9}, {'8', 56, 9},
      {'x', 128, 9}}},
    {"TwoTabs", "\t\tx", 0, 20, {{'x', 128, 9}}},
    // Baselines at 20 + 13.6 k, rounded: 20, 34, 47, 61, 74, 88.
    {"LineFeedsStep13Point6Rounded",
     "a\nb\nc\nd\ne\nf",
     10,
     20,
     {{'a', 10, 9}, {'b', 10, 23}, {'c', 10, 36}, {'d', 10, 50}, {'e', 10, 63}, {'f', 10, 77}}},
    {"LineFeedRestartsTheColumnsForTabs", "abc\n\tx", 10, 20, {{'a', 10, 9}, {'b', 18, 9}, {'c', 26, 9}, {'x', 74, 23}}},
    {"EmptyLines", "\n\nx", 10, 20, {{'x', 10, 36}}},
    {"OtherControlBytesLeaveNoGap",
     std::string("a\x01\x1b\r\x0b\x0c\x08") + '\0' + "b\x1f",
     10,
     20,
     {{'a', 10, 9}, {'b', 18, 9}}},
    {"Utf8IsDroppedWithoutAGap",
     "h\xc3\xa9t\xe2\x82\xac!",
     10,
     20,
     {{'h', 10, 9}, {'t', 18, 9}, {'!', 26, 9}}},
    {"HalfPixelsRoundRightAndDown", "ab", 10.5f, 20.5f, {{'a', 11, 10}, {'b', 19, 10}}},
    {"FractionsRoundToTheNearestPixel", "a\nb", 10.4f, 19.6f, {{'a', 10, 9}, {'b', 10, 22}}},
    {"NegativeAnchor", "ab", -12, 5, {{'a', -12, -6}, {'b', -4, -6}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BitmapLayout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab and line feed are left out because they move the pen. Of the other 253 bytes, only 32 to 127
// make cells, so cell i holds byte 32 + i at x 8·i.
TEST(BitmapLayoutBytes, OnlyBytes32To127TakeCells) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != '\t' && b != '\n') all += static_cast<char>(b);
    const Cells cells = layout(all, 0, 20);
    ASSERT_EQ(cells.size(), 96u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].character, 32 + i);
        EXPECT_EQ(cells[i].x, static_cast<int>(8 * i));
        EXPECT_EQ(cells[i].top, 9);
    }
}

TEST(BitmapLayoutBytes, TheInstructionLinesEndWhereTheDisplayNeedsThem) {
    EXPECT_EQ(layout("Moving mouse moves the rake.", 10, 20).back().x + 8, 234);
    EXPECT_EQ(layout("Clicking lowers rake.", 10, 35).back().x + 8, 178);
    EXPECT_EQ(layout("Sending to 127.0.0.1", 10, 65).back().x + 8, 98 + 8 * 9);
    EXPECT_EQ(layout("Press A to send to different address.", 10, 80).back().x + 8, 306);
}

// Rows firstRow to lastRow are checked inclusively, and any nonzero row byte counts as ink. The
// checks below use rows 0 to 12: row 10 is the last row above the baseline, and rows 11 and 12 are
// the descender rows.
bool hasInk(unsigned char c, int firstRow, int lastRow) {
    const unsigned char* rows = ofBitmapGlyphRows(c);
    for (int r = firstRow; r <= lastRow; ++r)
        if (rows[r]) return true;
    return false;
}

// A check on the generated table: blanks are blank, every visible
// character has ink, and only descenders reach below the baseline.
TEST(BitmapFontTable, GlyphsSitOnTheBaseline) {
    EXPECT_FALSE(hasInk(' ', 0, 12));
    for (int c = 33; c <= 126; ++c) EXPECT_TRUE(hasInk(static_cast<unsigned char>(c), 0, 12)) << c;
    for (unsigned char c : std::string("ABXZbdhx019")) EXPECT_FALSE(hasInk(c, 11, 12)) << c;
    for (unsigned char c : std::string("AXbdhx019")) EXPECT_TRUE(hasInk(c, 10, 10)) << c;
    for (unsigned char c : std::string("gjpqy")) EXPECT_TRUE(hasInk(c, 11, 12)) << c;
}

}  // namespace
