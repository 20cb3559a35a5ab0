// The real program in a private X session (Xvfb and openbox), measured
// from outside as an operator meets it:
// - idle CPU: with its window visible and nothing moving, the CPU time of
//   its process (all threads, user and system) over a few spans of wall
//   time, as cores used;
// - motion latency: the pointer moved through the real X server with XTest
//   on our own connection to it, to the position datagram arriving on a
//   loopback receiver at 127.0.0.1:12345. Samples go to places all over the
//   window, each a random 5-20 ms after the last one arrived, so they fall
//   at random phases against the program's frames and never queue behind
//   one another. The pointer is already inside and moving before the first
//   one (the program sends nothing for the place where it enters), and only
//   datagrams that carry a sample's own place are counted. Arrival is the
//   kernel's stamp on the receiving socket.
// Run it with `make bench`, in a private network namespace.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "app_session.h"
#include "proc_stats.h"
#include "udp_receiver.h"

namespace {

constexpr int kWidth = 500, kHeight = 360;  // the program's window

double seconds(const timespec& t) { return double(t.tv_sec) + double(t.tv_nsec) / 1e9; }

double clockSeconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return seconds(t);
}
double monotonicSeconds() { return clockSeconds(CLOCK_MONOTONIC); }

// User plus system CPU time of every thread of `pid` so far, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');  // the name may hold blanks
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) utime = std::stoull(field);
        if (n == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The process of the Xvfb serving `display` (":n"), or -1.
pid_t xServerOf(const std::string& display) {
    DIR* proc = opendir("/proc");
    if (!proc) return -1;
    pid_t found = -1;
    while (dirent* e = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        if (pid <= 0) continue;
        std::ifstream in("/proc/" + std::string(e->d_name) + "/cmdline");
        std::string program, first;
        std::getline(in, program, '\0');
        std::getline(in, first, '\0');
        if (program.size() >= 4 && program.compare(program.size() - 4, 4, "Xvfb") == 0 && first == display) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * double(v.size())));
    return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

uint32_t bigEndianWord(const std::vector<uint8_t>& b, std::size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

// True when `d` is the position message (no drag) for the pointer at (x, y)
// of the window: the floats the program computes, bit for bit.
bool isPositionOf(const Datagram& d, int x, int y) {
    static const std::vector<uint8_t> head = hexBytes("2F6D6F75 73652F70 6F736974 696F6E00 2C666669 00000000");
    if (d.bytes.size() != head.size() + 12 || !std::equal(head.begin(), head.end(), d.bytes.begin())) return false;
    const float vertical = 1.0f - static_cast<float>(y) / static_cast<float>(kHeight);
    const float horizontal = static_cast<float>(x) / static_cast<float>(kWidth);
    uint32_t v, h;
    std::memcpy(&v, &vertical, 4);
    std::memcpy(&h, &horizontal, 4);
    return bigEndianWord(d.bytes, 24) == v && bigEndianWord(d.bytes, 28) == h && bigEndianWord(d.bytes, 32) == 0;
}

// The pointer moved by XTest to a screen position; the request is on its
// way to the server when this returns.
void fakeMotion(Display* display, int screenX, int screenY) {
    XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime);
    XFlush(display);
}

// The loopback receiver, with the kernel's time of each datagram's arrival
// on its socket (SO_TIMESTAMPNS, CLOCK_REALTIME): what the program's send
// costs up to the receiving socket, without our own wake-up from poll().
class StampedReceiver {
public:
    StampedReceiver() : socket_("127.0.0.1", 12345) {
        const int on = 1;
        if (setsockopt(socket_.fd(), SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0)
            throw std::runtime_error("SO_TIMESTAMPNS");
    }

    // The next datagram and its arrival, or false after timeoutMs.
    bool receive(Datagram& out, double& arrival, int timeoutMs) {
        pollfd p{socket_.fd(), POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        uint8_t buf[2048];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
        iovec iov{buf, sizeof buf};
        msghdr m{};
        m.msg_iov = &iov;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(socket_.fd(), &m, 0);
        if (n < 0) return false;
        out.bytes.assign(buf, buf + n);
        arrival = -1;
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                timespec t;
                std::memcpy(&t, CMSG_DATA(c), sizeof t);
                arrival = seconds(t);
            }
        return arrival >= 0;
    }

    // Everything that arrives until quietMs pass without a datagram.
    int drain(int quietMs) {
        Datagram d;
        double arrival;
        int n = 0;
        while (receive(d, arrival, quietMs)) ++n;
        return n;
    }

private:
    UdpReceiver socket_;
};

void sleepSeconds(double s) {
    timespec t{static_cast<time_t>(s), static_cast<long>((s - std::floor(s)) * 1e9)};
    while (nanosleep(&t, &t) != 0) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    const int idleSpans = 3;
    const double idleSpanSeconds = 2.0;
    if (!procstats::inPrivateNetns()) {
        std::fprintf(stderr, "run me in a private network namespace (tests/support/netns-run.sh)\n");
        return 1;
    }
    setenv("RAKE_REMOTE", RAKE_REMOTE_PATH, 1);

    StampedReceiver receiver;
    xtest::XSession x;
    xtest::AppSession app(x);
    Display* display = XOpenDisplay(x.display().c_str());
    int eventBase, errorBase, major, minor;
    if (!display || !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        std::fprintf(stderr, "no XTest on the private X server\n");
        return 1;
    }
    const auto [left, top] = app.origin();

    // Idle: the pointer parked inside the window, nothing moving.
    fakeMotion(display, left + kWidth / 2, top + kHeight / 2);
    sleepSeconds(1.0);
    receiver.drain(100);
    // The X server's time too: a program that draws without pause keeps
    // it busy with the frames it shows.
    const pid_t server = xServerOf(x.display());
    std::vector<double> cores, serverCores;
    for (int i = 0; i < idleSpans; ++i) {
        const double wall0 = monotonicSeconds(), cpu0 = cpuSeconds(app.process().pid()), server0 = cpuSeconds(server);
        sleepSeconds(idleSpanSeconds);
        const double wall1 = monotonicSeconds(), cpu1 = cpuSeconds(app.process().pid()), server1 = cpuSeconds(server);
        cores.push_back((cpu1 - cpu0) / (wall1 - wall0));
        serverCores.push_back((server1 - server0) / (wall1 - wall0));
    }

    // Latency. First a few moves inside, unmeasured, then the samples.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> pickX(1, kWidth - 1), pickY(1, kHeight - 1);
    std::uniform_real_distribution<double> pickGap(0.005, 0.020);
    int lastX = kWidth / 2, lastY = kHeight / 2;
    for (int i = 0; i < 20; ++i) {
        lastX = pickX(random), lastY = pickY(random);
        fakeMotion(display, left + lastX, top + lastY);
        sleepSeconds(0.01);
    }
    receiver.drain(300);

    std::vector<double> latencyMs;
    int lost = 0, strays = 0;
    const int timeoutMs = 500;
    for (int i = 0; i < samples; ++i) {
        sleepSeconds(pickGap(random));
        int sx, sy;
        do sx = pickX(random), sy = pickY(random);
        while (sx == lastX && sy == lastY);  // X sends no motion for a move of zero distance
        lastX = sx, lastY = sy;
        const double t0 = clockSeconds(CLOCK_REALTIME);  // the clock of the arrival stamps
        fakeMotion(display, left + sx, top + sy);
        bool arrived = false;
        for (Datagram d; !arrived;) {
            const int leftMs = timeoutMs - int((clockSeconds(CLOCK_REALTIME) - t0) * 1000);
            double arrival;
            if (leftMs <= 0 || !receiver.receive(d, arrival, leftMs)) break;
            if (isPositionOf(d, sx, sy)) {
                latencyMs.push_back((arrival - t0) * 1000);
                arrived = true;
            } else {
                ++strays;
            }
        }
        if (!arrived) ++lost;
    }
    strays += receiver.drain(300);
    XCloseDisplay(display);
    if (!app.process().running()) {
        std::fprintf(stderr, "rake-remote ended during the measurement\n");
        return 1;
    }

    std::sort(cores.begin(), cores.end());
    std::printf("idle CPU of rake-remote, window visible, nothing moving (%d spans of %.0f s):\n", idleSpans,
                idleSpanSeconds);
    std::printf("idle CPU = %.3f cores, median (range %.3f-%.3f) (goal <= 0.10)\n", quantile(cores, 0.5),
                cores.front(), cores.back());
    if (server > 0) std::printf("X server's CPU meanwhile = %.3f cores, median\n", quantile(serverCores, 0.5));
    std::printf("pointer motion (XTest) to datagram received, %d samples 5-20 ms apart:\n", samples);
    std::printf("motion latency, median = %.3f ms (goal <= 1.0)\n", quantile(latencyMs, 0.5));
    std::printf("motion latency, 99th percentile = %.3f ms (goal <= 5.0)\n", quantile(latencyMs, 0.99));
    std::printf("motion latency, max = %.3f ms\n", quantile(latencyMs, 1.0));
    std::printf("motions lost = %d of %d (goal 0); other datagrams: %d\n", lost, samples, strays);
    return 0;
}
