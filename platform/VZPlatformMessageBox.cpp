/*
 * Writes a caption and text to standard error and, when the environment says a person can answer,
 * also opens a blocking SDL box; the environment is read again on each call.
 */
#include "platform/VZPlatformMessageBox.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>
#include <unistd.h>

#include "platform/VZPlatformText.h"

namespace VZR::Platform {

namespace {

Uint32 SdlFlags(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Information:
        break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

}  // namespace

bool MessageBoxCanWait()
{
    // A variable set to an empty string counts as unset.
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    const char* headless = std::getenv("VZ_HEADLESS");
    if (headless && std::strcmp(headless, "1") == 0) return false;
    // Any non-empty value rules the box out, even "0" or "abc", for which UnattendedFrameLimit
    // gives 0.
    if (set("VZ_MAX_FRAMES")) return false;
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

int UnattendedFrameLimit()
{
    const char* value = std::getenv("VZ_MAX_FRAMES");
    if (value == nullptr || *value == '\0') return 0;
    long frames = 0;
    // Digits only: "-1", "+5" and "60s" all give 0. The limit is tested after each digit, so
    // 2147483647 passes and 2147483648 gives 0.
    for (const char* c = value; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return 0;
        frames = frames * 10 + (*c - '0');
        if (frames > 0x7fffffffL) return 0;
    }
    return static_cast<int>(frames);
}

void ShowMessageBox(const WCHAR* caption, const WCHAR* text, MessageBoxIcon icon)
{
    const std::string title = ToUtf8(caption ? caption : u"");
    const std::string body = ToUtf8(text ? text : u"");
    // The terminal always gets the text too: a box can go unseen, or close before it is read.
    const std::string line = title + ": " + body + "\n";
    // A failed or short write is ignored, and the box is still tried.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    if (MessageBoxCanWait()) SDL_ShowSimpleMessageBox(SdlFlags(icon), title.c_str(), body.c_str(), nullptr);
}

}  // namespace VZR::Platform
