// The DirectSound device of the stand-in: it holds the shared OpenAL output open and makes
// the buffers that play through it. Internal to platform/; see IDirectSound8.h.
#pragma once

#include <atomic>
#include <memory>

#include "platform/sound/IDirectSound8.h"

namespace VZR::Platform {

class ALOutput;

class ALDirectSound final : public IDirectSound8 {
public:
    explicit ALDirectSound(const std::shared_ptr<ALOutput>& output);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* pcDSBufferDesc, IDirectSoundBuffer8** ppDSBuffer,
                              void* pUnkOuter) override;
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer8* pDSBufferOriginal,
                                 IDirectSoundBuffer8** ppDSBufferDuplicate) override;
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwLevel) override;

private:
    ~ALDirectSound() = default;

    std::atomic<ULONG> m_uReferences{1};
    std::shared_ptr<ALOutput> m_pOutput;
};

}  // namespace VZR::Platform
