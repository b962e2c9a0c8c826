#include "platform/treepath/VZTreePath.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace VZR::Platform {

const char* TreePath(const char* relative)
{
    static std::mutex mutex;
    // Never destroyed: a static of another file may hold a pointer into it until the very end.
    static auto* paths = new std::unordered_map<std::string, std::string>;
    std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = paths->try_emplace(relative);
    if (added) {
        it->second = VZ_TREE_ROOT;
        if (relative[0] != '\0' && std::strcmp(relative, ".") != 0) it->second.append("/").append(relative);
    }
    return it->second.c_str();
}

}  // namespace VZR::Platform
