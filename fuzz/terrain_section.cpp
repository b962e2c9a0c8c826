// Reads fuzzed bytes as the body of a terrain section of a course file, current or older (the
// first byte chooses), as the course loader does. A read that succeeds must give a sound
// tree (restricted, linked both ways, use counts right) that queries and writes back the same
// ground; every read, failed or not, must give back every node and vertex it took.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "terrain/VZ_QTTestSupport.h"

using namespace VZR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const DWORD id = (data[0] & 1) ? VZ_TerrainSection::kOldSectionID : VZ_TerrainSection::kSectionID;
    std::vector<BYTE> section;
    QTTest::PutWord(section, kFileSectionMagic);
    QTTest::PutWord(section, id);
    QTTest::PutWord(section, static_cast<DWORD>(size - 1 + 12));
    section.insert(section.end(), data + 1, data + size);

    static const std::string scratch = QTTest::ScratchPath("fuzz.bin");
    const int nodes = QTTest::LiveCount(QTNodePool());
    const int vertices = QTTest::LiveCount(QTVertexPool());
    VZ_QTNode* root = nullptr;
    if (QTTest::ReadSection(section, scratch, root) && root) {
        if (!QTTest::CheckTree(root).empty()) std::abort();
        volatile float sink = 0.0f;
        for (float x = -2048.0f; x <= 2048.0f; x += 97.0f) sink = sink + root->GetHeight(x, 0.5f * x);
        const std::vector<BYTE> written = QTTest::SectionBytes(root, scratch);
        VZ_QTNode* again = nullptr;
        if (!QTTest::ReadSection(written, scratch, again) || !again) std::abort();
        if (QTTest::SectionBytes(again, scratch) != written) std::abort();
        VZ_TerrainSection::FreeTree(again);
        VZ_TerrainSection::FreeTree(root);
    }
    if (QTTest::LiveCount(QTNodePool()) != nodes || QTTest::LiveCount(QTVertexPool()) != vertices) std::abort();
    return 0;
}
