// VZ_TextureLoad: a picture read, decoded and scaled on a worker thread while the main thread
// goes on (VZ_TextureManager::StartLoadInFolder), made into the manager's entry by
// VZ_TextureManager::FinishLoad on the main thread. Destroying it waits for the worker and makes
// nothing. Owned by the caller that started it.
#pragma once

#include <atomic>
#include <thread>

#include "platform/VZDirectX.h"
#include "platform/d3dx/VZPreparedTexture.h"

namespace VZR {

class VZ_TextureLoad {
public:
    ~VZ_TextureLoad();
    bool IsDone() const { return m_bDone.load(); }

private:
    friend class VZ_TextureManager;
    WCHAR m_szPath[MAX_PATH] = {};
    DWORD m_dwFlags = 0;
    UINT m_uWidth = 0, m_uHeight = 0, m_uLevels = 0;  // the entry's fit
    D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;
    D3DPOOL m_ePool = D3DPOOL_MANAGED;
    Platform::VZPreparedTexture m_xPrepared;
    bool m_bPrepared = false;
    std::atomic<bool> m_bDone{false};
    std::thread m_xWorker;
};

}  // namespace VZR
