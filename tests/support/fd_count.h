#pragma once
#include <dirent.h>

// How many descriptors this process has open.
inline int openDescriptorCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
        --n;  // the directory's own descriptor
    }
    return n;
}
