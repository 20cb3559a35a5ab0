#pragma once
// What the process holds and what the kernel counted, from /proc: open
// descriptors and sockets, resident memory, and the UDP counters of the
// network namespace (private to each isolated test).

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace procstats {

// Descriptors open in this process; with `socketsOnly`, only sockets.
inline int openDescriptors(bool socketsOnly = false) {
    DIR* d = opendir("/proc/self/fd");
    if (!d) return -1;
    const int own = dirfd(d);
    int n = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.' || std::atoi(e->d_name) == own) continue;
        if (socketsOnly) {
            char target[128] = {};
            const std::string path = std::string("/proc/self/fd/") + e->d_name;
            if (readlink(path.c_str(), target, sizeof target - 1) <= 0 || std::string(target).rfind("socket:", 0) != 0)
                continue;
        }
        ++n;
    }
    closedir(d);
    return n;
}

inline long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// A counter of the "Udp:" lines of /proc/net/snmp, e.g. "OutDatagrams".
inline uint64_t udpCounter(const std::string& name) {
    std::ifstream snmp("/proc/net/snmp");
    std::string names, values;
    while (std::getline(snmp, names)) {
        if (names.rfind("Udp: ", 0) != 0 || !std::getline(snmp, values)) continue;
        std::istringstream n(names), v(values);
        std::string key, value;
        while (n >> key && v >> value)
            if (key == name) return std::stoull(value);
        return 0;
    }
    return 0;
}

// True inside the private network namespace of tests/support/netns-run.sh.
inline bool inPrivateNetns() {
    const char* flag = std::getenv("RAKE_IN_NETNS");
    return flag && std::string(flag) == "1";
}

}  // namespace procstats
