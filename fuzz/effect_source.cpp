// Reads fuzzed bytes as an effect source, the way effect creation does before it compiles:
// preprocessed with the engine's definitions and an include handler that serves the same
// bytes for every include (so nesting and its limit are exercised), then parsed. Every fault
// must come back as an error text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3dxeffect/VZEffectParser.h"
#include "platform/d3dxeffect/VZEffectPreprocessor.h"

using namespace VZR::Platform;

namespace {

class SelfInclude final : public ID3DXInclude {
public:
    SelfInclude(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    HRESULT Open(D3DXINCLUDE_TYPE, LPCSTR, LPCVOID, LPCVOID* ppData, UINT* pBytes) override
    {
        *ppData = m_data;
        *pBytes = static_cast<UINT>(m_size);
        return S_OK;
    }
    HRESULT Close(LPCVOID) override { return S_OK; }

private:
    const uint8_t* m_data;
    size_t m_size;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16) return 0;
    SelfInclude include(data, size);
    VZEffectPreprocessor preprocessor(&include);
    preprocessor.Define("SM3", "");
    preprocessor.Define("HIER_MAX_MATRICES", "26");
    preprocessor.Define("NUM_SHADOW_MAPS", "2");
    VZEffectDescription description;
    if (!preprocessor.Run(reinterpret_cast<const char*>(data), size, "fuzz.fx", description.source)) return 0;
    std::string errors;
    ParseEffect(description, errors);
    return 0;
}
