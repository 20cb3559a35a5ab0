// The floor of any windowed GL program: a bare GLFW + GLEW window of the
// program's size, made the way the kit makes its window (hidden, GL 2.1,
// vertical sync, shown before the first frame), cleared to the same colour
// and swapped every frame until it is closed.

#include <GL/glew.h>
#include <GLFW/glfw3.h>

int main() {
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    GLFWwindow* window = glfwCreateWindow(500, 360, "", nullptr, nullptr);
    if (!window) return 1;
    glfwMakeContextCurrent(window);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) return 1;
    glfwSwapInterval(1);
    glfwShowWindow(window);
    glfwFocusWindow(window);
    while (!glfwWindowShouldClose(window)) {
        glClearColor(220 / 255.f, 220 / 255.f, 200 / 255.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glfwSwapBuffers(window);
        glfwPollEvents();
    }
    glfwTerminate();
    return 0;
}
