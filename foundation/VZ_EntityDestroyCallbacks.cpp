#include "foundation/VZ_EntityDestroyCallbacks.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace VZR {
namespace {
struct Listener {
    VZ_EntityDestroyCallback m_pfnCallback;  // null once removed during a notification
    void* m_pContext;
};

struct ListenerList {
    std::vector<Listener> m_axListeners;
    int m_iNotifyDepth = 0;  // notifications in progress (a listener may delete entities)
    bool m_bHasRemoved = false;
};

std::unique_ptr<ListenerList>& TheList()
{
    static std::unique_ptr<ListenerList> s_pxList;
    return s_pxList;
}

void DropRemoved(ListenerList& xList)
{
    std::erase_if(xList.m_axListeners, [](const Listener& x) { return x.m_pfnCallback == nullptr; });
    xList.m_bHasRemoved = false;
}
}  // namespace

void CreateEntityDestroyCallbacks()
{
    if (!TheList()) TheList() = std::make_unique<ListenerList>();
}

void FreeEntityDestroyCallbacks()
{
    TheList().reset();
}

bool EntityDestroyCallbacksExist()
{
    return TheList() != nullptr;
}

bool AddEntityDestroyCallback(VZ_EntityDestroyCallback pfnCallback, void* pContext)
{
    if (!TheList() || !pfnCallback) return false;
    TheList()->m_axListeners.push_back({pfnCallback, pContext});
    return true;
}

void RemoveEntityDestroyCallback(VZ_EntityDestroyCallback pfnCallback, void* pContext)
{
    ListenerList* pxList = TheList().get();
    if (!pxList || !pfnCallback) return;
    auto it = std::find_if(pxList->m_axListeners.begin(), pxList->m_axListeners.end(), [&](const Listener& x) {
        return x.m_pfnCallback == pfnCallback && x.m_pContext == pContext;
    });
    if (it == pxList->m_axListeners.end()) return;
    if (pxList->m_iNotifyDepth > 0) {
        // Erasing now would shift the entries a notification is walking by index.
        it->m_pfnCallback = nullptr;
        pxList->m_bHasRemoved = true;
        return;
    }
    pxList->m_axListeners.erase(it);
}

void NotifyEntityDestroyed(VZ_Entity* pxEntity)
{
    ListenerList* pxList = TheList().get();
    if (!pxList) return;
    ++pxList->m_iNotifyDepth;
    // By index and copied out: a callback may append (reallocating the array).
    for (size_t i = 0; i < pxList->m_axListeners.size(); ++i) {
        const Listener xListener = pxList->m_axListeners[i];
        if (xListener.m_pfnCallback) xListener.m_pfnCallback(pxEntity, xListener.m_pContext);
        if (TheList().get() != pxList) return;  // a listener freed the list
    }
    if (--pxList->m_iNotifyDepth == 0 && pxList->m_bHasRemoved) DropRemoved(*pxList);
}
}  // namespace VZR
