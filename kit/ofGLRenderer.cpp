#include "ofGLRenderer.h"

#include <GL/glew.h>

#include <algorithm>

// Bitmap text is drawn retained: drawBitmapString records the string, and
// a flush paints the recorded strings as one texture, the text layer. A
// software rasteriser pays per quad far more than per pixel, and the same
// strings come back frame after frame, so the layer is rebuilt on the CPU
// only when the strings (or the surface's size) change.

void ofGLRenderer::PixelRect::cover(const PixelRect& o) {
    if (o.empty()) return;
    if (empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

ofGLRenderer::PixelRect ofGLRenderer::PixelRect::clippedTo(int width, int height) const {
    return {std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
}

namespace {

// The pixels a glyph inks in its cell: the cell's width, its inked rows.
ofGLRenderer::PixelRect inkOf(const ofBitmapGlyphCell& c) {
    const unsigned char* rows = ofBitmapGlyphRows(c.character);
    int first = 0, last = ofBitmapGlyphHeight;
    while (first < last && rows[first] == 0) ++first;
    while (last > first && rows[last - 1] == 0) --last;
    return {c.x, c.top + first, c.x + ofBitmapGlyphWidth, c.top + last};
}

}  // namespace

ofGLRenderer::ofGLRenderer() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

ofGLRenderer::~ofGLRenderer() { glDeleteTextures(1, &texture_); }

void ofGLRenderer::clear() {
    flush();  // text drawn before the clear goes first
    glClearColor(background_.r, background_.g, background_.b, background_.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofGLRenderer::beginFrame(int surfaceWidth, int surfaceHeight) {
    flush();
    glViewport(0, 0, surfaceWidth, surfaceHeight);
    glClearColor(background_.r, background_.g, background_.b, background_.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Whole-pixel edges lie between pixel centres, so a quad with
    // whole-pixel corners covers exactly its pixels.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, surfaceWidth, surfaceHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ofGLRenderer::drawBitmapString(const std::string& text, float x, float y, float z) {
    // Without depth testing z only decides whether the text is inside the
    // projection's depth range; a colour without alpha fails the alpha test.
    std::array<float, 4> colour;
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    if (!(z >= -1 && z <= 1) || !(colour[3] > 0)) return;
    if (used_ == pending_.size()) pending_.emplace_back();
    TextRecord& r = pending_[used_++];
    r.text.assign(text);  // into the memory of an earlier frame's string
    r.x = x, r.y = y, r.colour = colour;
}

void ofGLRenderer::flush() {
    if (used_ == 0) return;
    const RecordIt begin = pending_.begin(), end = begin + static_cast<std::ptrdiff_t>(used_);
    used_ = 0;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);  // the surface the projection spans

    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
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

bool ofGLRenderer::layerShows(RecordIt begin, RecordIt end, int surfaceWidth, int surfaceHeight) const {
    return shownWidth_ == surfaceWidth && shownHeight_ == surfaceHeight &&
           std::equal(begin, end, shown_.begin(), shown_.end());
}

// Adds the runs of adjacent cells in `cells_`, clipped to the surface.
void ofGLRenderer::addRuns(int surfaceWidth, int surfaceHeight) {
    PixelRect run;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        run.cover(inkOf(cells_[i]));
        const bool runEnds = i + 1 == cells_.size() || cells_[i + 1].top != cells_[i].top ||
                             cells_[i + 1].x != cells_[i].x + ofBitmapGlyphWidth;
        if (!runEnds) continue;
        const PixelRect onSurface = run.clippedTo(surfaceWidth, surfaceHeight);
        if (!onSurface.empty()) runs_.push_back(onSurface), box_.cover(onSurface);
        run = PixelRect{};
    }
}

// Paints the glyphs of [begin, end) into the layer, later strings over
// earlier ones as drawing them in turn would, and uploads it.
void ofGLRenderer::buildLayer(RecordIt begin, RecordIt end, int surfaceWidth, int surfaceHeight) {
    shown_.assign(begin, end);
    shownWidth_ = surfaceWidth;
    shownHeight_ = surfaceHeight;
    box_ = PixelRect{};
    runs_.clear();
    for (RecordIt r = begin; r != end; ++r) {
        ofLayoutBitmapString(r->text, r->x, r->y, cells_);
        addRuns(surfaceWidth, surfaceHeight);
    }
    if (box_.empty()) return;  // nothing on the surface

    const int width = box_.x1 - box_.x0, height = box_.y1 - box_.y0;
    texels_.assign(std::size_t(width) * height, 0);
    for (RecordIt r = begin; r != end; ++r) {
        ofLayoutBitmapString(r->text, r->x, r->y, cells_);
        for (const ofBitmapGlyphCell& c : cells_) {
            const unsigned char* rows = ofBitmapGlyphRows(c.character);
            for (int row = 0; row < ofBitmapGlyphHeight; ++row)
                for (int col = 0; col < ofBitmapGlyphWidth; ++col) {
                    const int x = c.x + col - box_.x0, y = c.top + row - box_.y0;
                    if ((rows[row] & (0x80 >> col)) && x >= 0 && y >= 0 && x < width && y < height)
                        texels_[std::size_t(y) * width + x] = 255;
                }
        }
    }
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows are as wide as the box
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels_.data());
    glPopClientAttrib();
}

// The layer's runs, a texel per pixel: nearest sampling at pixel centres.
// Only glyph texels pass the alpha test; they take `colour` unblended, so
// the text is opaque.
void ofGLRenderer::drawLayer(const std::array<float, 4>& colour) const {
    if (runs_.empty()) return;
    const float sPerPixel = 1.0f / float(box_.x1 - box_.x0), tPerPixel = 1.0f / float(box_.y1 - box_.y0);
    glColor4fv(colour.data());
    glBegin(GL_QUADS);
    for (const PixelRect& r : runs_) {
        const float s0 = float(r.x0 - box_.x0) * sPerPixel, s1 = float(r.x1 - box_.x0) * sPerPixel;
        const float t0 = float(r.y0 - box_.y0) * tPerPixel, t1 = float(r.y1 - box_.y0) * tPerPixel;
        glTexCoord2f(s0, t0), glVertex2i(r.x0, r.y0);
        glTexCoord2f(s1, t0), glVertex2i(r.x1, r.y0);
        glTexCoord2f(s1, t1), glVertex2i(r.x1, r.y1);
        glTexCoord2f(s0, t1), glVertex2i(r.x0, r.y1);
    }
    glEnd();
}
