#include "platform/VZPlatformFiles.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "platform/VZPlatformText.h"

namespace VZR::Platform {

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Name of the entry in folder that equals name ignoring ASCII case, or empty.
std::string FindNoCase(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

std::string ToNativePath(const std::string& utf8Path) {
    std::string path = utf8Path;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    if (path.empty() || Exists(path)) return path;

    // Walk the components, fixing the case of each that exists under another case.
    std::string result;
    size_t pos = 0;
    if (path[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool resolving = true;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string part = path.substr(pos, next - pos);
        if (!part.empty()) {
            std::string candidate = result.empty() || result.back() == '/' ? result + part : result + "/" + part;
            if (resolving && part != "." && part != ".." && !Exists(candidate)) {
                const std::string folder = result.empty() ? "." : result;
                const std::string match = FindNoCase(folder, part);
                if (!match.empty()) {
                    candidate = result.empty() || result.back() == '/' ? result + match : result + "/" + match;
                } else {
                    resolving = false;  // the rest does not exist yet
                }
            }
            result = candidate;
        }
        pos = next + 1;
    }
    return result;
}

std::string ToNativePath(const WCHAR* path) {
    return ToNativePath(ToUtf8(path));
}

std::FILE* OpenFile(const WCHAR* path, const char* mode) {
    if (!path || !mode) return nullptr;
    return std::fopen(ToNativePath(path).c_str(), mode);
}

}  // namespace VZR::Platform
