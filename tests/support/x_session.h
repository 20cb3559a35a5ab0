#pragma once
// A private X server (Xvfb) with a small window manager (openbox) for tests
// that drive the real program, so no test ever touches a person's display.
// Also: starting the program in it, and running X tools against it.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace xtest {

inline void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A child process started with posix_spawn; stopped when dropped.
class Process {
public:
    Process() = default;
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
            const std::string& stdoutPath = "", const std::string& stderrPath = "") {
        std::vector<std::string> envStrings;
        for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
        for (const auto& e : extraEnv) {
            const std::string key = e.substr(0, e.find('=') + 1);
            for (auto it = envStrings.begin(); it != envStrings.end();)
                it = it->rfind(key, 0) == 0 ? envStrings.erase(it) : it + 1;
            envStrings.push_back(e);
        }
        std::vector<char*> args, env;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : envStrings) env.push_back(const_cast<char*>(e.c_str()));
        env.push_back(nullptr);

        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 1, stdoutPath.empty() ? "/dev/null" : stdoutPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, stderrPath.empty() ? "/dev/null" : stderrPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child starts with the default signal actions and mask.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        const int rc = posix_spawnp(&pid_, args[0], &fa, &attr, args.data(), env.data());
        posix_spawn_file_actions_destroy(&fa);
        posix_spawnattr_destroy(&attr);
        if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
    }
    ~Process() { kill(); }
    Process(Process&& o) noexcept : pid_(o.pid_), status_(o.status_) { o.pid_ = -1; }
    Process& operator=(Process&& o) noexcept {
        kill();
        pid_ = o.pid_;
        status_ = o.status_;
        o.pid_ = -1;
        return *this;
    }

    pid_t pid() const { return pid_; }
    bool running() {
        if (pid_ <= 0) return false;
        int st;
        const pid_t r = ::waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            status_ = st;
            pid_ = -1;
            return false;
        }
        return true;
    }
    void signal(int signo) {
        if (pid_ > 0) ::kill(pid_, signo);
    }
    // Waits up to timeoutMs; the raw wait status, or -1 if still running.
    int wait(int timeoutMs = 60000) {
        for (int waited = 0; running(); waited += 10) {
            if (waited >= timeoutMs) return -1;
            sleepMs(10);
        }
        return status_;
    }
    // Asks the process to end (SIGTERM) so it can clean up after itself (an
    // X server its socket, valgrind its report), and waits for it; SIGKILL
    // only when it is still there after graceMs.
    void kill(int graceMs = 20000) {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        if (wait(graceMs) != -1) return;
        ::kill(pid_, SIGKILL);
        int st;
        ::waitpid(pid_, &st, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// A path for a file a test makes, removed when dropped (also when the test
// fails). Drop it after the process that writes it.
class ScratchFile {
public:
    explicit ScratchFile(std::string path) : path_(std::move(path)) {}
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The output of a shell command, with its exit code.
struct CommandResult {
    int code = -1;
    std::string out;
};

inline CommandResult run(const std::string& command) {
    CommandResult r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = ::pclose(p);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Each test binary runs in a network namespace of its own, where X's
// abstract sockets are private too: Xvfb's own search then hands every one
// display 0, and servers sharing a number race on files named by it (the
// compiled keymap). A number is claimed here instead, with a lock that ends
// with its holder, past any that another holds. What other X servers left
// in /tmp says nothing here: ours listen on their namespace's abstract
// socket alone. The lock file goes with the claim.
class DisplayClaim {
public:
    DisplayClaim() = default;
    ~DisplayClaim() { release(); }
    DisplayClaim(const DisplayClaim&) = delete;
    DisplayClaim& operator=(const DisplayClaim&) = delete;

    // Claims a number from 100 to 1999: first one that differs by process,
    // then on from the last one claimed.
    int take() {
        release();
        const auto next = [](int n) { return 100 + (n - 99) % 1900; };
        for (int n = number_ ? next(number_) : 100 + ::getpid() % 1900, tries = 0; tries < 1900; ++tries, n = next(n)) {
            const std::string path = "/tmp/.rake-remote-display-" + std::to_string(n) + ".lock";
            fd_ = lockFile(path);
            if (fd_ < 0) continue;
            path_ = path;
            return number_ = n;
        }
        throw std::runtime_error("no free X display number");
    }

    void release() {
        if (fd_ < 0) return;
        ::unlink(path_.c_str());  // still locked: no one can take the number meanwhile
        ::close(fd_);
        fd_ = -1;
    }

private:
    // The locked file at `path`, or -1 while another process holds it. A
    // holder removes the file before it lets go, so a lock won on a file
    // that is no longer at the path is worth nothing: then it tries again.
    static int lockFile(const std::string& path) {
        for (;;) {
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0) return -1;
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                return -1;
            }
            struct stat held {}, named {};
            if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
                held.st_ino == named.st_ino)
                return fd;
            ::close(fd);
        }
    }

    int fd_ = -1;
    std::string path_;
    int number_ = 0;
};

// Xvfb on a display number of its own, then openbox once it answers
// (none with windowManager false: a kiosk session, one client alone).
class XSession {
public:
    explicit XSession(int width = 1024, int height = 768, bool windowManager = true) {
        std::string log;
        for (int attempt = 0; attempt < 5 && display_.empty(); ++attempt) {
            const int claimed = claim_.take();
            int fds[2];
            if (::pipe(fds) != 0) throw std::runtime_error("pipe");
            log = "/tmp/rake-remote-xvfb-" + std::to_string(::getpid()) + ".log";
            // The abstract socket only: no file in /tmp/.X11-unix, and with
            // -displayfd no lock file either.
            xvfb_ = Process({"Xvfb", ":" + std::to_string(claimed), "-displayfd", std::to_string(fds[1]), "-screen",
                             "0", std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                             "-nolisten", "unix", "-noreset"},
                            {}, "", log);
            ::close(fds[1]);
            std::string number;
            char c;
            while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
            ::close(fds[0]);
            if (!number.empty()) display_ = ":" + number;
        }
        if (display_.empty()) {
            std::ifstream in(log);
            std::stringstream text;
            text << in.rdbuf();
            std::remove(log.c_str());
            throw std::runtime_error("Xvfb did not start:\n" + text.str());
        }
        std::remove(log.c_str());
        if (!windowManager) return;
        wm_ = Process({"openbox", "--sm-disable"}, {"DISPLAY=" + display_});
        // Under load openbox may take many seconds to come up.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (run(env() + "wmctrl -m >/dev/null 2>&1").code != 0 && std::chrono::steady_clock::now() < until)
            sleepMs(25);
    }
    ~XSession() {
        wm_.kill();
        xvfb_.kill();
    }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& display() const { return display_; }
    // Ends the X server under whatever still runs in it.
    void killServer() {
        wm_.kill();
        xvfb_.kill();
    }
    // "DISPLAY=:n " to put in front of a command.
    std::string env() const { return "DISPLAY=" + display_ + " "; }
    CommandResult x(const std::string& command) const { return run(env() + command); }

    // Starts a program in this session.
    Process start(const std::vector<std::string>& argv, const std::string& stdoutPath = "",
                  const std::string& stderrPath = "", std::vector<std::string> extraEnv = {}) const {
        extraEnv.push_back("DISPLAY=" + display_);
        return Process(argv, extraEnv, stdoutPath, stderrPath);
    }

    // The id of a visible window of `pid`, or "" after timeoutMs.
    std::string waitForWindow(pid_t pid, int timeoutMs = 30000) const {
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            auto r = x("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null | head -1");
            if (!trim(r.out).empty()) return trim(r.out);
            sleepMs(50);
        }
        return "";
    }

private:
    DisplayClaim claim_;  // given up after the server has gone
    Process xvfb_;
    Process wm_;
    std::string display_;
};

}  // namespace xtest
