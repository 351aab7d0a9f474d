// The threads of a process as the system lists them (/proc/PID/task), by their ids: a test
// tells the threads a call started from those there before by the ids that are new.
#pragma once

#include <cstdlib>
#include <dirent.h>
#include <set>
#include <string>

namespace rt {

inline std::set<long> ThreadIds(const std::string& process = "self") {
    std::set<long> ids;
    if (DIR* dir = opendir(("/proc/" + process + "/task").c_str())) {
        while (const dirent* e = readdir(dir))
            if (e->d_name[0] != '.') ids.insert(std::strtol(e->d_name, nullptr, 10));
        closedir(dir);
    }
    return ids;
}

// How many of the threads in after were not in before.
inline int NewThreads(const std::set<long>& before, const std::set<long>& after) {
    int n = 0;
    for (long id : after) n += before.count(id) == 0;
    return n;
}

}  // namespace rt
