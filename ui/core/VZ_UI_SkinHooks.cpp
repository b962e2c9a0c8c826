/*
 * Keeps two process-wide pointers, the drawing hooks and a name callback, and lets callers ask
 * through either while it is null.
 */
#include "ui/core/VZ_UI_SkinHooks.h"

namespace VZR {

namespace {

VZ_UI_SkinHooks* g_pxHooks = nullptr;
VZ_UI_PointedObjectNameFn g_pfnPointedName = nullptr;

}  // namespace

VZ_UI_SkinHooks& GetUISkinHooks()
{
    // Built on first use, for calls made while no hooks are set.
    static VZ_UI_SkinHooks plain;
    return g_pxHooks != nullptr ? *g_pxHooks : plain;
}

void SetUISkinHooks(VZ_UI_SkinHooks* hooks)
{
    g_pxHooks = hooks;
}
void SetUIPointedObjectName(VZ_UI_PointedObjectNameFn fn)
{
    g_pfnPointedName = fn;
}
VZ_UI_PointedObjectNameFn GetUIPointedObjectNameHook()
{
    return g_pfnPointedName;
}
const WCHAR* GetUIPointedObjectName()
{
    return g_pfnPointedName != nullptr ? g_pfnPointedName() : nullptr;
}

}  // namespace VZR
