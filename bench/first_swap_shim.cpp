// Preloaded into a GLFW program to see when its first frame is swapped:
// wraps glfwSwapBuffers, and after the first real swap writes one line to
// the file named by RAKE_FIRST_SWAP_OUT and ends the process at once.
// The line: the CLOCK_MONOTONIC time of the swap in nanoseconds, the peak
// resident memory (VmHWM) in KiB, whether GTK's library is loaded and
// whether GTK has opened a display. Only the benchmark sets the variable;
// the program itself never reads it.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

struct GLFWwindow;

namespace {

long peakResidentKiB() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kib;
}

// GTK is loaded when its library is mapped; initialised when it has a display.
void gtkState(int& loaded, int& initialised) {
    void* gtk = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
    loaded = gtk != nullptr;
    initialised = 0;
    if (!gtk) return;
    using DisplayGetDefault = void* (*)();
    if (auto f = reinterpret_cast<DisplayGetDefault>(dlsym(gtk, "gdk_display_get_default"))) initialised = f() != nullptr;
    dlclose(gtk);
}

}  // namespace

extern "C" void glfwSwapBuffers(GLFWwindow* window) {
    using Swap = void (*)(GLFWwindow*);
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glfwSwapBuffers"));
    real(window);
    const char* out = std::getenv("RAKE_FIRST_SWAP_OUT");
    if (!out) return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    int gtkLoaded, gtkInitialised;
    gtkState(gtkLoaded, gtkInitialised);
    char line[160];
    const int n = std::snprintf(line, sizeof line, "%lld %ld %d %d\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, peakResidentKiB(),
                                gtkLoaded, gtkInitialised);
    const int fd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        (void)!::write(fd, line, static_cast<std::size_t>(n));
        ::close(fd);
    }
    _exit(0);
}
