#pragma once
// The picture a window of the kit should show for given lines of bitmap
// text, drawn here from the font's own glyphs, and the comparison of a
// captured picture with it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ofBitmapFont.h"
#include "xwd_image.h"

namespace xtest {

const Rgb kBackground{220, 220, 200};
const Rgb kWhite{255, 255, 255};

struct Text {
    float x, y;
    std::string text;
    Rgb colour = kWhite;
};

// The program's four lines for a target.
inline std::vector<Text> instructionLines(const std::string& target) {
    return {{10, 20, "Moving mouse moves the rake."},
            {10, 35, "Clicking lowers rake."},
            {10, 65, "Sending to " + target},
            {10, 80, "Press A to send to different address."}};
}

// The font's own pixels in their colour on the background, later lines over
// earlier ones, cut at the window's edge.
inline Image expectedPicture(int width, int height, const std::vector<Text>& lines) {
    Image img{width, height, std::vector<Rgb>(std::size_t(width) * height, kBackground)};
    std::vector<ofBitmapGlyphCell> cells;
    for (const Text& line : lines) {
        ofLayoutBitmapString(line.text, line.x, line.y, cells);
        for (const ofBitmapGlyphCell& cell : cells) {
            const unsigned char* rows = ofBitmapGlyphRows(cell.character);
            for (int r = 0; r < ofBitmapGlyphHeight; ++r)
                for (int c = 0; c < ofBitmapGlyphWidth; ++c) {
                    const int x = cell.x + c, y = cell.top + r;
                    if ((rows[r] & (0x80 >> c)) && x >= 0 && y >= 0 && x < width && y < height)
                        img.at(x, y) = line.colour;
                }
        }
    }
    return img;
}

inline ::testing::AssertionResult samePicture(const Image& got, const Image& want) {
    if (got.width != want.width || got.height != want.height)
        return ::testing::AssertionFailure() << "picture is " << got.width << "x" << got.height << ", expected "
                                             << want.width << "x" << want.height;
    int wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (got.at(x, y) != want.at(x, y) && wrong++ == 0) {
                const Rgb& g = got.at(x, y);
                first << "first at (" << x << ", " << y << "): " << int(g.r) << "," << int(g.g) << "," << int(g.b);
            }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, " << first.str();
}

}  // namespace xtest
