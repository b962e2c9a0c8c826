/*
 * Keeps one borrowed host pointer and, while it is null, hands out a function-local default
 * object, so callers can use the returned reference without a check.
 */
#include "ui/core/IVZ_UI_Host.h"

#include "ui/core/VZ_UI_Screen.h"

namespace VZR {

namespace {

IVZ_UI_Host* g_pxHost = nullptr;

}  // namespace

void IVZ_UI_Host::VGetClientRect(int& left, int& top, int& right, int& bottom)
{
    left = top = 0;
    right = static_cast<int>(UI::ScreenWidth());
    bottom = static_cast<int>(UI::ScreenHeight());
}

IVZ_UI_Host& GetUIHost()
{
    static IVZ_UI_Host quiet;
    return g_pxHost != nullptr ? *g_pxHost : quiet;
}

void SetUIHost(IVZ_UI_Host* host)
{
    g_pxHost = host;
}
bool IsUIHostInstalled()
{
    return g_pxHost != nullptr;
}

}  // namespace VZR
