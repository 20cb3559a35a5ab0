#pragma once
// The fixed-function GL renderer of one window: made once that window's
// GL context is current and its entry points are loaded, owned by the
// window, and destroyed while the context is still current. It holds the
// background colour, this frame's recorded strings, and the text layer
// with its texture.

#include <array>
#include <vector>

#include "ofBaseRenderer.h"
#include "ofBitmapFont.h"

class ofGLRenderer : public ofBaseRenderer {
public:
    ofGLRenderer();
    ~ofGLRenderer() override;
    ofGLRenderer(const ofGLRenderer&) = delete;
    ofGLRenderer& operator=(const ofGLRenderer&) = delete;

    void setBackgroundColor(const ofFloatColor& color) override { background_ = color; }
    ofFloatColor getBackgroundColor() const override { return background_; }
    void clear() override;
    // Records the string; it reaches the surface at the next flush.
    void drawBitmapString(const std::string& text, float x, float y, float z) override;

    // The start of a frame on a surface of this size: the strings drawn so
    // far, then the clear, then the screen projection (origin top-left, y
    // down, in pixels).
    void beginFrame(int surfaceWidth, int surfaceHeight);
    // Paints the strings recorded since the last flush (before a swap).
    void flush();

    struct TextRecord {
        std::string text;
        float x, y;
        std::array<float, 4> colour;  // GL's current colour when it was drawn
        bool operator==(const TextRecord& o) const {
            return text == o.text && x == o.x && y == o.y && colour == o.colour;
        }
    };
    // A rectangle of surface pixels, [x0, x1) by [y0, y1).
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        void cover(const PixelRect& o);
        PixelRect clippedTo(int width, int height) const;
    };

private:
    using RecordIt = std::vector<TextRecord>::const_iterator;
    bool layerShows(RecordIt begin, RecordIt end, int surfaceWidth, int surfaceHeight) const;
    void buildLayer(RecordIt begin, RecordIt end, int surfaceWidth, int surfaceHeight);
    void addRuns(int surfaceWidth, int surfaceHeight);
    void drawLayer(const std::array<float, 4>& colour) const;

    ofFloatColor background_{200 / 255.f, 200 / 255.f, 200 / 255.f, 1.f};

    // This frame's strings since the last flush: the first `used_` (the
    // rest keep their memory for the next frame).
    std::vector<TextRecord> pending_;
    std::size_t used_ = 0;

    // The text layer: an alpha texture over the glyphs' box, clipped to the
    // surface, 255 on the glyphs' pixels and 0 elsewhere (alpha-tested
    // out), drawn on one quad per run of adjacent glyphs cut to the rows
    // they ink, so blank space costs no fragments.
    unsigned int texture_ = 0;
    std::vector<TextRecord> shown_;  // what the texture holds, for this size
    int shownWidth_ = 0, shownHeight_ = 0;
    PixelRect box_;
    std::vector<PixelRect> runs_;  // inside the box

    // Scratch space kept between builds.
    std::vector<ofBitmapGlyphCell> cells_;
    std::vector<unsigned char> texels_;
};
