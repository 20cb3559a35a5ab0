// The floors of any windowed GL program: a bare GLFW + GLEW window of the
// program's size, made the way the kit makes its window (hidden, GL 2.1,
// vertical sync, shown before the first frame), cleared to the same colour
// and swapped every frame until it is closed.
//
// Built twice. As bare_window it only clears. As drawing_window
// (BARE_WINDOW_DRAWS) it also draws one textured quad a frame, the way the
// program draws its text: fixed-function GL, an alpha texture of about the
// text's size uploaded once, GL_MODULATE, blending off, alpha test on, in a
// pixel projection. A software rasteriser (Mesa's llvmpipe) builds its
// drawing code on the first draw of any kind, which a window that only
// clears never pays; the drawing window is the least program that does.

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <vector>

#ifndef BARE_WINDOW_DRAWS
#define BARE_WINDOW_DRAWS 0
#endif

namespace {

constexpr int kWidth = 500, kHeight = 360;

#if BARE_WINDOW_DRAWS
// About the box of the program's four lines of 8x13 text.
constexpr int kTextureWidth = 296, kTextureHeight = 70;

GLuint makeAlphaTexture() {
    // Every other column of every other row inked: some texels pass the
    // alpha test and some fail it, as with glyphs.
    std::vector<GLubyte> texels(std::size_t(kTextureWidth) * kTextureHeight, 0);
    for (int y = 0; y < kTextureHeight; y += 2)
        for (int x = 0; x < kTextureWidth; x += 2) texels[std::size_t(y) * kTextureWidth + x] = 255;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, kTextureWidth, kTextureHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 texels.data());
    return texture;
}

void drawQuad(GLuint texture, int framebufferWidth, int framebufferHeight) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, framebufferWidth, framebufferHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glColor4f(1, 1, 1, 1);
    const int x0 = 10, y0 = 10, x1 = x0 + kTextureWidth, y1 = y0 + kTextureHeight;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2i(x0, y0);
    glTexCoord2f(1, 0), glVertex2i(x1, y0);
    glTexCoord2f(1, 1), glVertex2i(x1, y1);
    glTexCoord2f(0, 1), glVertex2i(x0, y1);
    glEnd();
}
#endif

}  // namespace

int main() {
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    GLFWwindow* window = glfwCreateWindow(kWidth, kHeight, "", nullptr, nullptr);
    if (!window) return 1;
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) return 1;
    glfwSwapInterval(1);
#if BARE_WINDOW_DRAWS
    const GLuint texture = makeAlphaTexture();
#endif
    glfwShowWindow(window);
    glfwFocusWindow(window);
    while (!glfwWindowShouldClose(window)) {
#if BARE_WINDOW_DRAWS
        int width = kWidth, height = kHeight;
        glfwGetFramebufferSize(window, &width, &height);
        glViewport(0, 0, width, height);
#endif
        glClearColor(220 / 255.f, 220 / 255.f, 200 / 255.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
#if BARE_WINDOW_DRAWS
        drawQuad(texture, width, height);
#endif
        glfwSwapBuffers(window);
        glfwPollEvents();
    }
#if BARE_WINDOW_DRAWS
    glDeleteTextures(1, &texture);
#endif
    glfwTerminate();
    return 0;
}
