// vzlauncher: stands in for the launcher the game links to.
//
//   vzlauncher [--game PROGRAM] [--wait PID] [--register] [-- ARGS...]
//
// Waits for the copy of the game that started it (its parent, or PID) to end, so the game's
// single-instance lock is free; records its own path as the launcher ("PortalPath" under the
// machine key "Software\Tarvenn Games\Velkhub" of the settings folder) so the game's menu can
// start it again; makes the shared block the game attaches to (mode 0600, kept apart per runtime
// folder) with its process id, the account and password of the user's private settings and the
// player name (the "PlayerName" setting beside them, else the account); starts the game in the
// current folder and waits for it; then removes the block. --register only records the path.
// While the game runs it listens for the game's notices (a play-by-mail game went out) and
// prints each as "vzlauncher: play-by-mail game sent: NAME", the file's name without its folder.
//
// Nothing here prints or logs the account or the password; the block's copy is wiped before the
// block is removed. The exit code is the game's, 1 when it could not be started, 2 for bad
// arguments.
#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <algorithm>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/VZ_PortalLink.h"
#include "net/online/VZ_OnlineSettings.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformSharedMemory.h"
#include "platform/VZPlatformText.h"

extern char** environ;

namespace {

using namespace VZR;

// The block's layout, as the game reads it.
constexpr size_t kLauncherPid = 4;
constexpr size_t kAccount = 10, kAccountChars = 64;
constexpr size_t kPassword = 138, kPasswordChars = 35;
constexpr size_t kEndedFlag = 208;
constexpr size_t kPlayer = 216, kPlayerChars = 64;
constexpr size_t kBlockSize = kPlayer + kPlayerChars * 2;
// The name the game attaches by: its program file name.
constexpr const WCHAR* kBlockName = u"Glenvarra2011.exe";
constexpr const WCHAR* kLauncherKey = u"Software\\Tarvenn Games\\Velkhub";

void PutText(BYTE* block, size_t offset, size_t chars, const std::u16string& text)
{
    const size_t n = std::min(text.size(), chars - 1);
    for (size_t i = 0; i < n; ++i) {
        block[offset + 2 * i] = BYTE(text[i] & 0xFF);
        block[offset + 2 * i + 1] = BYTE(text[i] >> 8);
    }
}

void Wipe(BYTE* bytes, size_t size)
{
    volatile BYTE* wipe = bytes;
    for (size_t i = 0; i < size; ++i) wipe[i] = 0;
}

// Everything but the ended flag, which the game may have set.
void WipeBlock(Platform::SharedMemory& block)
{
    const BYTE zero[kBlockSize] = {};
    block.Write(kAccount, zero, kEndedFlag - kAccount);
    block.Write(kEndedFlag + 4, zero, kBlockSize - kEndedFlag - 4);
}

bool RecordPath()
{
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return false;
    Platform::RegistryKey key;
    return key.Create(Platform::RegistryRoot::LocalMachine, kLauncherKey) &&
           key.SetString(u"PortalPath", Platform::ToUtf16(std::string(self, size_t(n))).c_str()) ==
               Platform::RegistryResult::Ok;
}

// The caller's end: its process is gone, or (for the parent) we were handed to another.
void WaitForEnd(pid_t pid, bool isParent)
{
    while (pid > 1 && ::kill(pid, 0) == 0) {
        if (isParent && ::getppid() != pid) return;
        ::usleep(20000);
    }
}

// Whether the process runs the game's program (a launcher started from a shell waits for no
// one).
bool RunsProgram(pid_t pid, const std::string& program)
{
    char exe[4096] = {};
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t n = ::readlink(link.c_str(), exe, sizeof exe - 1);
    char* real = ::realpath(program.c_str(), nullptr);
    const bool same = n > 0 && real != nullptr && std::string(exe, size_t(n)) == real;
    std::free(real);
    return same;
}

bool FillBlock(Platform::SharedMemory& block)
{
    // A block left by a launcher that was killed is taken over, its old bytes dropped.
    if (!block.Create(kBlockName, kBlockSize)) return false;
    BYTE bytes[kBlockSize] = {};
    const int32_t pid = int32_t(::getpid());
    std::memcpy(bytes + kLauncherPid, &pid, 4);
    std::u16string account, password;
    if (VZ_OnlineSettings::LoadAccount(account, password)) {
        PutText(bytes, kAccount, kAccountChars, account);
        PutText(bytes, kPassword, kPasswordChars, password);
    }
    std::u16string player = account;
    Platform::RegistryKey key;
    WCHAR name[kPlayerChars] = {};
    if (key.Open(Platform::RegistryRoot::CurrentUser, VZ_OnlineSettings::kKeyPath) &&
        key.GetString(u"PlayerName", name, kPlayerChars) == Platform::RegistryResult::Ok && name[0] != 0)
        player = name;
    PutText(bytes, kPlayer, kPlayerChars, player);
    WipeSecret(password);
    WipeSecret(account);
    const bool written = block.Write(0, bytes, kBlockSize);
    Wipe(bytes, kBlockSize);
    return written;
}

// The notice names a file in the sender's temporary folder: only its name is printed, control
// and direction characters shown escaped, so no folder of the user's ends up in a log and the
// terminal shows the name as it is.
void PrintNotice(const std::u16string& path)
{
    const size_t slash = path.find_last_of(u"/\\");
    const std::string name = EscapeNoticeText(slash == std::u16string::npos ? path : path.substr(slash + 1));
    std::printf("vzlauncher: play-by-mail game sent: %s\n", name.c_str());
    std::fflush(stdout);
}

// Hears notices while waiting for the game; those that came just before it ended too.
int WaitForGame(pid_t child, VZ_PortalNoticeListener& notices, bool listening)
{
    int status = 0;
    std::u16string text;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, listening ? WNOHANG : 0);
        if (done == child) break;
        if (done < 0 && errno != EINTR) return 1;
        if (listening && notices.WaitForPlayMailSent(text, 100)) PrintNotice(text);
    }
    // Bounded: a stream of messages sent meanwhile cannot keep the launcher from ending.
    for (int i = 0; listening && i < 64 && notices.WaitForPlayMailSent(text, 0); ++i) PrintNotice(text);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef VZ_GAME_PROGRAM
    std::string game = VZ_GAME_PROGRAM;
#else
    std::string game;
#endif
    pid_t caller = 0;
    bool registerOnly = false;
    std::vector<char*> gameArgs;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--game" && i + 1 < argc) game = argv[++i];
        else if (arg == "--wait" && i + 1 < argc) caller = pid_t(std::atoi(argv[++i]));
        else if (arg == "--register") registerOnly = true;
        else if (arg == "--") {
            ++i;
            break;
        } else {
            std::fprintf(stderr, "usage: vzlauncher [--game PROGRAM] [--wait PID] [--register] [-- ARGS...]\n");
            return 2;
        }
    }
    if (!RecordPath()) std::fprintf(stderr, "vzlauncher: the launcher's path could not be recorded\n");
    if (registerOnly) return 0;
    if (game.empty()) {
        std::fprintf(stderr, "vzlauncher: no game program (--game)\n");
        return 2;
    }
    if (caller != 0) WaitForEnd(caller, false);
    else if (RunsProgram(::getppid(), game)) WaitForEnd(::getppid(), true);

    // Listening before the block exists: a game that finds the block finds the listener too.
    VZ_PortalNoticeListener notices;
    const bool listening = notices.Start();
    if (!listening) std::fprintf(stderr, "vzlauncher: the game's notices will not be heard\n");
    Platform::SharedMemory block;
    if (!FillBlock(block)) {
        std::fprintf(stderr, "vzlauncher: the shared block could not be made\n");
        return 1;
    }
    gameArgs.push_back(game.data());
    for (; i < argc; ++i) gameArgs.push_back(argv[i]);
    gameArgs.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, game.c_str(), nullptr, nullptr, gameArgs.data(), environ) != 0) {
        WipeBlock(block);
        std::fprintf(stderr, "vzlauncher: the game could not be started\n");
        return 1;
    }
    const int code = WaitForGame(child, notices, listening);
    notices.Stop();
    WipeBlock(block);
    block.Close();  // removes the name
    return code;
}
