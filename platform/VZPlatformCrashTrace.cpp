#include "platform/VZPlatformCrashTrace.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VZ_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VZ_SANITIZED_BUILD 1
#endif
#endif

namespace VZR::Platform {

#ifndef VZ_SANITIZED_BUILD
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;

// Everything below runs inside the signal handler: write(2) only, no allocation, no stdio.
void Write(const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

void WriteNumber(uintmax_t value, unsigned base)
{
    char digits[32];
    char* p = digits + sizeof digits;
    *--p = 0;
    do {
        *--p = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0);
    if (base == 16) Write("0x");
    Write(p);
}

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void OnFatalSignal(int sig, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    Write("\nFatal signal ");
    WriteNumber(static_cast<unsigned>(sig), 10);
    Write(" (");
    Write(SignalName(sig));
    Write(")");
    if (sig != SIGABRT && info != nullptr) {
        Write(" at address ");
        WriteNumber(reinterpret_cast<uintptr_t>(info->si_addr), 16);
    }
    Write(" in thread ");
    WriteNumber(static_cast<uintmax_t>(::gettid()), 10);
    Write(", process ");
    WriteNumber(static_cast<uintmax_t>(::getpid()), 10);
    Write("; its stack:\n");
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    Write("(end of stack; addr2line -Cfie BINARY +OFFSET names a line)\n");

    // Die of the same signal: with the default action back, the signal raised here is delivered
    // as this handler returns (a fault also repeats on its instruction).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(sig, &fallback, nullptr);
    ::raise(sig);
    errno = savedErrno;
}

// The main thread's alternate stack: big enough for the handler and the unwinder.
alignas(16) char g_alternateStack[64 * 1024];

}  // namespace
#endif

bool InstallCrashTrace()
{
#ifdef VZ_SANITIZED_BUILD
    return false;
#else
    // The first unwind may load the unwinder library (and allocate): done here, not in the
    // handler.
    void* warmUp[2];
    ::backtrace(warmUp, 2);

    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t alternate{};
        alternate.ss_sp = g_alternateStack;
        alternate.ss_size = sizeof g_alternateStack;
        ::sigaltstack(&alternate, nullptr);
    }

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int sig : kSignals) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0) continue;
        const bool ours = (old.sa_flags & SA_SIGINFO) != 0 && old.sa_sigaction == OnFatalSignal;
        if (!ours && old.sa_handler != SIG_DFL) continue;  // someone else's handler stays
        ::sigaction(sig, &action, nullptr);
    }
    return true;
#endif
}

}  // namespace VZR::Platform
