#include "ofGraphics.h"

#include <GL/glew.h>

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
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

namespace {

// All glyphs in one alpha texture: 16 to a row, each in a slot of 8 by 16
// texels whose top 13 rows hold the glyph. Texel edges are exact binary
// fractions, and nearest sampling at pixel centres hits texel centres.
constexpr int kAtlasSize = 128;
constexpr int kSlotsPerRow = kAtlasSize / ofBitmapGlyphWidth;
constexpr int kSlotHeight = 16;

struct GlyphAtlas {
    GLuint texture = 0;
    GLFWwindow* context = nullptr;  // the texture lives and dies with it
};

GlyphAtlas atlas;

void buildAtlas(GLFWwindow* context) {
    std::vector<GLubyte> texels(kAtlasSize * kAtlasSize, 0);
    for (int c = ofBitmapFirstGlyph; c <= ofBitmapLastGlyph; ++c) {
        const int slot = c - ofBitmapFirstGlyph;
        const int left = slot % kSlotsPerRow * ofBitmapGlyphWidth;
        const int top = slot / kSlotsPerRow * kSlotHeight;
        const unsigned char* rows = ofBitmapGlyphRows(static_cast<unsigned char>(c));
        for (int r = 0; r < ofBitmapGlyphHeight; ++r)
            for (int col = 0; col < ofBitmapGlyphWidth; ++col)
                if (rows[r] & (0x80 >> col)) texels[(top + r) * kAtlasSize + left + col] = 255;
    }
    glPushAttrib(GL_TEXTURE_BIT);
    glGenTextures(1, &atlas.texture);
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, kAtlasSize, kAtlasSize, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    glPopAttrib();
    atlas.context = context;
}

// One textured quad per glyph cell, covering the glyph's 13 rows.
void buildQuads(const std::vector<ofBitmapGlyphCell>& cells, float z, std::vector<GLfloat>& vertices,
                std::vector<GLfloat>& texCoords) {
    vertices.clear();
    texCoords.clear();
    const float texel = 1.0f / kAtlasSize;
    for (const ofBitmapGlyphCell& cell : cells) {
        const int slot = cell.character - ofBitmapFirstGlyph;
        const float s0 = slot % kSlotsPerRow * ofBitmapGlyphWidth * texel;
        const float t0 = slot / kSlotsPerRow * kSlotHeight * texel;
        const float s1 = s0 + ofBitmapGlyphWidth * texel, t1 = t0 + ofBitmapGlyphHeight * texel;
        const float x0 = cell.x, y0 = cell.top;
        const float x1 = x0 + ofBitmapGlyphWidth, y1 = y0 + ofBitmapGlyphHeight;
        vertices.insert(vertices.end(), {x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z});
        texCoords.insert(texCoords.end(), {s0, t0, s1, t0, s1, t1, s0, t1});
    }
}

}  // namespace

void ofDrawBitmapString(const std::string& text, float x, float y, float z) {
    if (!canDraw()) return;  // nothing to draw on (tests without a window)
    GLFWwindow* context = ofGetCurrentGLContext();

    // Kept between calls only to reuse their memory.
    static std::vector<ofBitmapGlyphCell> cells;
    static std::vector<GLfloat> vertices, texCoords;
    ofLayoutBitmapString(text, x, y, cells);
    if (cells.empty()) return;
    if (atlas.context != context) buildAtlas(context);
    buildQuads(cells, z, vertices, texCoords);

    // Only the glyph's own texels pass the alpha test; they take the current
    // colour (white unless changed) unblended, so the text is opaque.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(cells.size() * 4));
    glPopClientAttrib();
    glPopAttrib();
}
