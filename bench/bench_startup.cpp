// Start-up time (process start to the first frame swapped) and peak
// resident memory of the real program against the floors of a GLFW + GLEW
// window of the same size, all in one private X session, run in turns:
// - the drawing window, which draws one textured quad a frame the way the
//   program draws its text; the goals are set against it, because the
//   software rasteriser builds its drawing code on the first draw of any
//   kind, which every program that draws pays;
// - the bare window, which only clears, for reference;
// - the bare window linked against GTK without calling it, which shows
//   what loading GTK alone costs.
// A preloaded shim of ours (first_swap_shim) wraps glfwSwapBuffers in all
// of them alike: after the first swap it records the time and VmHWM and
// ends the process, so no program is changed and the address dialog is
// never opened.

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "x_session.h"

namespace {

long long monotonicNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Program {
    std::string name, path;
    std::vector<double> startMs, peakKiB;
    bool gtkLoaded = false, gtkInitialised = false;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double smallest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double largest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// One start of `p`; false if it did not reach a first swap.
bool startOnce(const xtest::XSession& x, Program& p, const std::string& outFile) {
    std::remove(outFile.c_str());
    const long long t0 = monotonicNs();
    xtest::Process proc = x.start({p.path}, "", "", {"LD_PRELOAD=" RAKE_SHIM_PATH, "RAKE_FIRST_SWAP_OUT=" + outFile});
    const int status = proc.wait(30000);
    if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::ifstream in(outFile);
    long long t1 = 0;
    long kib = 0;
    int loaded = 0, initialised = 0;
    if (!(in >> t1 >> kib >> loaded >> initialised)) return false;
    p.startMs.push_back((t1 - t0) / 1e6);
    p.peakKiB.push_back(static_cast<double>(kib));
    p.gtkLoaded = p.gtkLoaded || loaded;
    p.gtkInitialised = p.gtkInitialised || initialised;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    std::vector<Program> programs = {
        {"rake-remote", RAKE_REMOTE_PATH, {}, {}},
        {"drawing window", RAKE_DRAWING_WINDOW_PATH, {}, {}},
        {"bare window (clears only)", RAKE_BARE_WINDOW_PATH, {}, {}},
        {"bare window + GTK linked", RAKE_BARE_WINDOW_GTK_PATH, {}, {}},
    };
    xtest::XSession x;
    const std::string outFile = "/tmp/rake-first-swap-" + std::to_string(getpid());
    // One unmeasured start each warms the page cache and Xvfb.
    for (auto& p : programs) {
        Program warm = p;
        if (!startOnce(x, warm, outFile)) {
            std::fprintf(stderr, "%s did not reach its first frame\n", p.name.c_str());
            return 1;
        }
    }
    for (int r = 0; r < rounds; ++r) {
        // Turns in rotating order, so no program always goes first.
        for (std::size_t i = 0; i < programs.size(); ++i) {
            Program& p = programs[(i + r) % programs.size()];
            if (!startOnce(x, p, outFile)) {
                std::fprintf(stderr, "%s did not reach its first frame\n", p.name.c_str());
                return 1;
            }
        }
    }
    std::remove(outFile.c_str());

    std::printf("start-up to first frame swapped and peak RSS, median (range) of %d runs each, in turns:\n", rounds);
    for (const auto& p : programs)
        std::printf("  %-26s %7.1f ms (%.1f-%.1f)  %8.0f KiB (%.0f-%.0f)  GTK loaded: %s, GTK initialised: %s\n",
                    p.name.c_str(), median(p.startMs), smallest(p.startMs), largest(p.startMs), median(p.peakKiB),
                    smallest(p.peakKiB), largest(p.peakKiB), p.gtkLoaded ? "yes" : "no",
                    p.gtkInitialised ? "yes" : "no");
    const Program &app = programs[0], &drawing = programs[1], &bare = programs[2], &gtk = programs[3];
    std::printf("ratio start-up rake-remote / drawing window = %.3f (goal <= 1.05)\n",
                median(app.startMs) / median(drawing.startMs));
    std::printf("ratio peak RSS rake-remote / drawing window = %.3f (goal <= 1.05)\n",
                median(app.peakKiB) / median(drawing.peakKiB));
    std::printf("ratio start-up rake-remote / bare window (clears only) = %.3f (reference)\n",
                median(app.startMs) / median(bare.startMs));
    std::printf("ratio peak RSS rake-remote / bare window (clears only) = %.3f (reference)\n",
                median(app.peakKiB) / median(bare.peakKiB));
    std::printf("drawing one quad alone: start-up x%.3f, peak RSS x%.3f over the bare window\n",
                median(drawing.startMs) / median(bare.startMs), median(drawing.peakKiB) / median(bare.peakKiB));
    std::printf("linking GTK alone: start-up x%.3f, peak RSS x%.3f over the bare window\n",
                median(gtk.startMs) / median(bare.startMs), median(gtk.peakKiB) / median(bare.peakKiB));
    return 0;
}
