#include "platform/VZPlatformNamedMutex.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/VZPlatformText.h"

namespace VZR::Platform {

namespace {

std::string RuntimeFolderPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && runtime[0] == '/' ? std::string(runtime) + "/zorvik2010"
                                        : "/tmp/zorvik2010-" + std::to_string(::getuid());
}

// Empty when the folder exists (made if missing), is ours and is not writable by others (it
// may sit in /tmp, where anyone can make it first); else what is wrong with it.
std::string PrivateFolderProblem(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return "the folder " + folder + " cannot be made (" + std::strerror(errno) + ")";
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return "the folder " + folder + " cannot be read (" + std::strerror(errno) + ")";
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    if (st.st_uid != ::getuid())
        return "the folder " + folder + " belongs to user " + std::to_string(st.st_uid) + ", not to this user (" +
               std::to_string(::getuid()) + ")";
    if ((st.st_mode & 022) != 0) return "other users may write to the folder " + folder;
    return {};
}

std::string SafeFileName(const WCHAR* name)
{
    std::string out;
    for (unsigned char c : ToUtf8(name)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        out.push_back(plain ? static_cast<char>(c) : '_');
    }
    return out;
}

}  // namespace

std::string GetRuntimeFolder()
{
    const std::string folder = RuntimeFolderPath();
    return PrivateFolderProblem(folder).empty() ? folder : std::string();
}

std::string GetRuntimeFolderProblem()
{
    const std::string problem = PrivateFolderProblem(RuntimeFolderPath());
    if (problem.empty()) return {};
    return problem + ": remove it, or set XDG_RUNTIME_DIR to a folder of your own";
}

NamedMutex::Result NamedMutex::Create(const WCHAR* name)
{
    Release();
    if (!name || !*name) return Result::Failed;
    const std::string folder = GetRuntimeFolder();
    if (folder.empty()) return Result::Failed;
    const std::string path = folder + "/" + SafeFileName(name) + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Result::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::AlreadyExists : Result::Failed;
    }
    m_iFd = fd;
    return Result::Created;
}

void NamedMutex::Release()
{
    if (m_iFd < 0) return;
    // The file stays: removing it could let a second copy lock a fresh file while a third
    // still holds the old one.
    ::flock(m_iFd, LOCK_UN);
    ::close(m_iFd);
    m_iFd = -1;
}

}  // namespace VZR::Platform
