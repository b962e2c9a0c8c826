// Platform-internal: ID3DXBuffer over a byte vector.
#pragma once

#include <vector>

#include "platform/d3dx/ID3DXBuffer.h"

namespace VZR::Platform {

class VZD3DXBuffer final : public ID3DXBuffer {
public:
    // The buffer with one reference, holding those bytes.
    static VZD3DXBuffer* Create(std::vector<BYTE>&& bytes) { return new VZD3DXBuffer(std::move(bytes)); }

    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        // The count goes into a local because m_refs no longer exists once the object has deleted
        // itself.
        const ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }
    // The vector is filled in the constructor and not resized afterwards, so this pointer holds
    // until the last Release; for an empty vector it may be null.
    void* GetBufferPointer() override { return m_bytes.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(m_bytes.size()); }

private:
    explicit VZD3DXBuffer(std::vector<BYTE>&& bytes) : m_bytes(std::move(bytes)) {}
    ~VZD3DXBuffer() = default;

    std::vector<BYTE> m_bytes;
    ULONG m_refs = 1;
};

}  // namespace VZR::Platform
