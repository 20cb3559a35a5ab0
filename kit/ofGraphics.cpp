#include "ofGraphics.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <vector>

#include "ofAppGLFWWindow.h"
#include "ofAppRunner.h"
#include "ofBitmapFont.h"
#include "ofMainLoop.h"

namespace {
bool canDraw() {
    const ofAppBaseWindow* w = ofGetCurrentWindow();
    return w && w->hasGLContext();
}
}  // namespace

void ofBackground(int r, int g, int b, int a) {
    const ofFloatColor c{r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    ofSetBackgroundColor(c);
    if (canDraw()) {
        ofFlushBitmapStrings();  // text drawn before the clear goes first
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

// Bitmap text is drawn retained: ofDrawBitmapString records the string,
// and a flush paints the recorded strings as one texture, the text layer,
// on one quad. A software rasteriser pays per quad far more than per pixel,
// and the same strings come back frame after frame, so the layer is rebuilt
// on the CPU only when the strings (or the surface's size) change.
namespace {

struct TextRecord {
    std::string text;
    float x, y;
    std::array<float, 4> colour;  // GL's current colour when it was drawn
    bool operator==(const TextRecord& o) const { return text == o.text && x == o.x && y == o.y && colour == o.colour; }
};

// This frame's strings since the last flush; the first `used` count (the
// rest keep their memory for the next frame).
std::vector<TextRecord> pending;
std::size_t used = 0;

// A rectangle of surface pixels, [x0, x1) by [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    void cover(const PixelRect& o) {
        if (o.empty()) return;
        if (empty()) {
            *this = o;
            return;
        }
        x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
    }
    PixelRect clippedTo(int width, int height) const {
        return {std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
    }
};

// An alpha texture over the glyphs' box, clipped to the surface: 255 on
// the glyphs' pixels, 0 elsewhere (alpha-tested out). It is drawn on one
// quad per run of adjacent glyphs, cut to the rows they ink, so blank
// space between and around the lines costs no fragments.
struct TextLayer {
    GLuint texture = 0;
    GLFWwindow* context = nullptr;  // the texture lives and dies with it
    std::vector<TextRecord> shown;  // what the texture holds, for this size
    int surfaceWidth = 0, surfaceHeight = 0;
    PixelRect box;
    std::vector<PixelRect> runs;  // inside the box
};

TextLayer layer;

using RecordIt = std::vector<TextRecord>::const_iterator;

bool layerShows(RecordIt begin, RecordIt end, int surfaceWidth, int surfaceHeight) {
    return layer.surfaceWidth == surfaceWidth && layer.surfaceHeight == surfaceHeight &&
           std::equal(begin, end, layer.shown.begin(), layer.shown.end());
}

// The pixels a glyph inks in its cell: the cell's width, its inked rows.
PixelRect inkOf(const ofBitmapGlyphCell& c) {
    const unsigned char* rows = ofBitmapGlyphRows(c.character);
    int first = 0, last = ofBitmapGlyphHeight;
    while (first < last && rows[first] == 0) ++first;
    while (last > first && rows[last - 1] == 0) --last;
    return {c.x, c.top + first, c.x + ofBitmapGlyphWidth, c.top + last};
}

// Adds the runs of adjacent cells in `cells`, clipped to the surface.
void addRuns(const std::vector<ofBitmapGlyphCell>& cells, int surfaceWidth, int surfaceHeight) {
    PixelRect run;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        run.cover(inkOf(cells[i]));
        const bool runEnds = i + 1 == cells.size() || cells[i + 1].top != cells[i].top ||
                             cells[i + 1].x != cells[i].x + ofBitmapGlyphWidth;
        if (!runEnds) continue;
        const PixelRect onSurface = run.clippedTo(surfaceWidth, surfaceHeight);
        if (!onSurface.empty()) layer.runs.push_back(onSurface), layer.box.cover(onSurface);
        run = PixelRect{};
    }
}

// Paints the glyphs of [begin, end) into the layer, later strings over
// earlier ones as drawing them in turn would, and uploads it.
void buildLayer(RecordIt begin, RecordIt end, int surfaceWidth, int surfaceHeight) {
    static std::vector<ofBitmapGlyphCell> cells;
    static std::vector<GLubyte> texels;
    layer.shown.assign(begin, end);
    layer.surfaceWidth = surfaceWidth;
    layer.surfaceHeight = surfaceHeight;
    layer.box = PixelRect{};
    layer.runs.clear();
    for (RecordIt r = begin; r != end; ++r) {
        ofLayoutBitmapString(r->text, r->x, r->y, cells);
        addRuns(cells, surfaceWidth, surfaceHeight);
    }
    if (layer.box.empty()) return;  // nothing on the surface

    const PixelRect& box = layer.box;
    const int width = box.x1 - box.x0, height = box.y1 - box.y0;
    texels.assign(std::size_t(width) * height, 0);
    for (RecordIt r = begin; r != end; ++r) {
        ofLayoutBitmapString(r->text, r->x, r->y, cells);
        for (const ofBitmapGlyphCell& c : cells) {
            const unsigned char* rows = ofBitmapGlyphRows(c.character);
            for (int row = 0; row < ofBitmapGlyphHeight; ++row)
                for (int col = 0; col < ofBitmapGlyphWidth; ++col) {
                    const int x = c.x + col - box.x0, y = c.top + row - box.y0;
                    if ((rows[row] & (0x80 >> col)) && x >= 0 && y >= 0 && x < width && y < height)
                        texels[std::size_t(y) * width + x] = 255;
                }
        }
    }
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows are as wide as the box
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    glPopClientAttrib();
}

void newLayerTexture(GLFWwindow* context) {
    layer = TextLayer{};
    layer.context = context;
    glGenTextures(1, &layer.texture);
    glBindTexture(GL_TEXTURE_2D, layer.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The layer's runs, a texel per pixel: nearest sampling at pixel centres.
// Only glyph texels pass the alpha test; they take `colour` unblended, so
// the text is opaque.
void drawLayer(const std::array<float, 4>& colour) {
    if (layer.runs.empty()) return;
    const PixelRect& box = layer.box;
    const float sPerPixel = 1.0f / float(box.x1 - box.x0), tPerPixel = 1.0f / float(box.y1 - box.y0);
    glColor4fv(colour.data());
    glBegin(GL_QUADS);
    for (const PixelRect& r : layer.runs) {
        const float s0 = float(r.x0 - box.x0) * sPerPixel, s1 = float(r.x1 - box.x0) * sPerPixel;
        const float t0 = float(r.y0 - box.y0) * tPerPixel, t1 = float(r.y1 - box.y0) * tPerPixel;
        glTexCoord2f(s0, t0), glVertex2i(r.x0, r.y0);
        glTexCoord2f(s1, t0), glVertex2i(r.x1, r.y0);
        glTexCoord2f(s1, t1), glVertex2i(r.x1, r.y1);
        glTexCoord2f(s0, t1), glVertex2i(r.x0, r.y1);
    }
    glEnd();
}

}  // namespace

void ofDrawBitmapString(const std::string& text, float x, float y, float z) {
    if (!canDraw()) return;  // nothing to draw on (tests without a window)
    // Without depth testing z only decides whether the text is inside the
    // projection's depth range; a colour without alpha fails the alpha test.
    std::array<float, 4> colour;
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    if (!(z >= -1 && z <= 1) || !(colour[3] > 0)) return;
    if (used == pending.size()) pending.emplace_back();
    TextRecord& r = pending[used++];
    r.text.assign(text);  // into the memory of an earlier frame's string
    r.x = x, r.y = y, r.colour = colour;
}

void ofFlushBitmapStrings() {
    if (used == 0) return;
    const RecordIt begin = pending.begin(), end = begin + static_cast<std::ptrdiff_t>(used);
    used = 0;
    if (!canDraw()) return;
    GLFWwindow* context = ofGetCurrentGLContext();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);  // the surface the projection spans

    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    if (layer.context != context) newLayerTexture(context);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, layer.texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    // The layer holds the strings of one colour, drawn in turn: normally all.
    for (RecordIt group = begin; group != end;) {
        const RecordIt groupEnd =
            std::find_if(group, end, [&](const TextRecord& r) { return r.colour != group->colour; });
        if (!layerShows(group, groupEnd, viewport[2], viewport[3]))
            buildLayer(group, groupEnd, viewport[2], viewport[3]);
        drawLayer(group->colour);
        group = groupEnd;
    }
    glPopAttrib();
}

void ofReleaseBitmapStrings() {
    used = 0;
    if (layer.context && layer.context == ofGetCurrentGLContext()) glDeleteTextures(1, &layer.texture);
    layer = TextLayer{};
}
