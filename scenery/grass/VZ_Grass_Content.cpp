// The modelled blades, their mesh and the grass textures, from the grass archive.
#include <cstring>
#include <memory>

#include "foundation/VZ_PellweaveFile.h"
#include "foundation/VZ_Vector3.h"
#include "platform/VZDirectX.h"
#include "render/VZ_Rendering.h"
#include "scenery/grass/VZ_Grass.h"

namespace VZR {

namespace {
// Textures in the order of VZ_Grass::m_apxTextures.
const char* const kTextureNames[5] = {"VertZDiffuse.dds", "VertZNormal.dds", "VertXDiffuse.dds", "VertXNormal.dds",
                                      "Grass Blade.png"};

bool OpenArchive(VZ_PellweaveFile& xArchive, const WCHAR* pszPath)
{
    // The tests run left to right, so a null path never reaches Open and the directory is read
    // only from an archive that opened.
    return pszPath != nullptr && xArchive.Open(pszPath) && xArchive.LoadDirectory();
}
}  // namespace

void VZ_Grass::LoadBlades(const WCHAR* pszArchivePath)
{
    VZ_PellweaveFile xArchive;
    if (!OpenArchive(xArchive, pszArchivePath)) return;
    BYTE* pData = nullptr;
    DWORD dwSize = 0;
    xArchive.ReadEntryByName("3DBlades.bin", &pData, &dwSize);
    // The buffer handed back is this method's to free with delete[]; pData stays usable until the
    // end of the scope.
    std::unique_ptr<BYTE[]> xOwned(pData);
    if (pData != nullptr) ParseBlades(pData, dwSize);
}

bool VZ_Grass::ParseBlades(const BYTE* pData, DWORD dwSize)
{
    // This has to come before the count check: the subtraction there is unsigned and would wrap
    // for a file shorter than its header.
    if (pData == nullptr || dwSize < VZ_GrassBlade::kFileHeaderBytes) return false;
    uint32_t uCount = 0;
    std::memcpy(&uCount, pData, 4);
    // The count is bounded by the bytes present.
    if (uCount == 0 || uCount > (dwSize - VZ_GrassBlade::kFileHeaderBytes) / sizeof(VZ_GrassBlade)) return false;
    for (uint32_t i = 0; i < uCount; i += 2) {
        VZ_GrassBlade xBlade;
        // The record is copied byte for byte, so the layout of VZ_GrassBlade must stay that of the
        // file.
        std::memcpy(&xBlade, pData + VZ_GrassBlade::kFileHeaderBytes + i * sizeof(VZ_GrassBlade), sizeof(xBlade));
        m_xBlades.push_back(xBlade);
    }
    return true;
}

// Builds one strip for all blades, ten vertices each: a left and a right one at each of five spine
// points.
void VZ_Grass::BuildBladeMesh()
{
    // Reset comes before the empty test, so having no blades also drops the earlier mesh.
    m_xBladeMesh.Reset();
    if (m_xBlades.empty()) return;
    m_xBladeMesh.InitialiseArrays(256);
    DWORD dwVertex = 0;
    for (const VZ_GrassBlade& xBlade : m_xBlades) {
        // Two degenerate triangles join this blade's strip to the previous one.
        if (dwVertex != 0) {
            // For the second blade dwVertex is 10: 9 and 10 go in here and the loop adds 10 again,
            // giving 8, 9, 9, 10, 10, 11. Two extra indices keep the winding of the next blade.
            m_xBladeMesh.AddIndex(dwVertex - 1);
            m_xBladeMesh.AddIndex(dwVertex);
        }
        for (int k = 0; k < 5; ++k) {
            const float* p = xBlade.m_afSpine[k];
            for (int s = 0; s < 2; ++s) {
                const float* n = xBlade.m_afNormals[2 * k + s];
                // Both sides share the spine position; only the signed half width in set 1 tells
                // them apart.
                m_xBladeMesh.AddPosition(VZ_Vector3(p[0], p[1], p[2]));
                m_xBladeMesh.AddNormal(VZ_Vector3(n[0], n[1], n[2]));
                // The second coordinate falls from 1 at the first spine point through 0.75 to 0 at
                // the fifth.
                const float afSet0[2] = {static_cast<float>(s), 1.0f - 0.25f * static_cast<float>(k)};
                const float afSet1[4] = {s == 0 ? -0.5f * xBlade.m_fWidth : 0.5f * xBlade.m_fWidth, xBlade.m_afB[k],
                                         xBlade.m_afA[k], xBlade.m_fC};
                // Maps x and z from -0.25..0.25 to 0..1, so 0.1 becomes 0.7.
                const float afSet2[3] = {xBlade.m_fD, (p[0] + 0.25f) * 2.0f, (p[2] + 0.25f) * 2.0f};
                m_xBladeMesh.AddTexCoords(0, afSet0, 2);
                m_xBladeMesh.AddTexCoords(1, afSet1, 4);
                m_xBladeMesh.AddTexCoords(2, afSet2, 3);
                m_xBladeMesh.AddIndex(dwVertex++);
            }
        }
    }
    if (VZ_Rendering::GetDevice() == nullptr) return;  // no device: the arrays stay for inspection
    m_xBladeMesh.FinishVertices();
    m_xBladeMesh.FinishIndices(GeometryBuffer::kIndex32);
}

void VZ_Grass::LoadTextures(const WCHAR* pszArchivePath)
{
    VZ_PellweaveFile xArchive;
    IDirect3DDevice9* pxDevice = VZ_Rendering::GetDevice();
    if (pxDevice == nullptr || !OpenArchive(xArchive, pszArchivePath)) return;
    for (int i = 0; i < 5; ++i) {
        BYTE* pData = nullptr;
        DWORD dwSize = 0;
        xArchive.ReadEntryByName(kTextureNames[i], &pData, &dwSize);
        std::unique_ptr<BYTE[]> xOwned(pData);
        if (pData == nullptr) continue;
        IDirect3DTexture9* pxTexture = nullptr;
        if (SUCCEEDED(D3DXCreateTextureFromFileInMemory(pxDevice, pData, dwSize, &pxTexture))) {
            // The old texture is released only once its replacement exists, so a missing or
            // unreadable entry keeps the slot as it was.
            if (m_apxTextures[i] != nullptr) m_apxTextures[i]->Release();
            m_apxTextures[i] = pxTexture;
        }
    }
}

}  // namespace VZR
