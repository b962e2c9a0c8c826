/*
 * Checks that a height tree written as a terrain section reads back with the same shape and
 * bit-identical positions, and that cut, corrupted or oversized sections are refused with a null
 * root. A test typically builds a tree, turns it into bytes with Write(), compares or alters them,
 * and hands them to Read(); both go through the scratch file named after the test. Two layouts are
 * covered: the current one, with a record of heights and a split byte per node, and the older one,
 * with all split bits first and then the heights. Trees built or read here are freed by the test
 * that holds them.
 */
#include "terrain/VZ_TerrainSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/VZ_FileStream.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_LoadProgress.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTSectionCursor.h"
#include "terrain/VZ_QTTestFixture.h"

namespace VZR {
namespace {
using QTTest::CheckTree;
using QTTest::FinishSection;
using QTTest::ForEachNode;
using QTTest::MakeLeafRoot;
using QTTest::PutFloat;
using QTTest::PutWord;
using QTTest::SectionStart;

// The reader accepts both IDs and picks the layout by them; the byte-for-byte checks of the writer
// expect the current ID.
constexpr DWORD kCurrent = VZ_TerrainSection::kSectionID;
constexpr DWORD kOld = VZ_TerrainSection::kOldSectionID;

// Same shape, same levels and every vertex position the same bit for bit.
std::string CompareTrees(const VZ_QTNode* pxA, const VZ_QTNode* pxB)
{
    // Comparing the child flags first lets the recursion below index both child arrays without
    // testing them again.
    if (pxA->HasChildren() != pxB->HasChildren() || pxA->m_sLevel != pxB->m_sLevel)
        return "shape differs at level " + std::to_string(pxA->m_sLevel);
    for (int i = 0; i < 5; ++i) {
        // Comparing bytes rather than floats tells 0.0 from -0.0 and lets a NaN match its own bit
        // pattern, neither of which == would do.
        if (std::memcmp(&pxA->Corner(i), &pxB->Corner(i), sizeof(VZ_Vector3)) != 0)
            return "vertex " + std::to_string(i) + " differs at level " + std::to_string(pxA->m_sLevel);
    }
    if (!pxA->HasChildren()) return "";
    for (int i = 0; i < 4; ++i) {
        std::string sDifference = CompareTrees(pxA->m_apxChildren[i], pxB->m_apxChildren[i]);
        if (!sDifference.empty()) return sDifference;
    }
    return "";
}

// Turns trees into section bytes and back for the tests below. The bytes include the 12-byte
// header, so offsets used in the tests count from the start of the section.
class TerrainSectionTest : public QTTest::TreeTest {
protected:
    std::string Scratch() const
    {
        // Naming the file after the running test gives each test its own path, while repeated
        // calls within one test return the same one.
        return QTTest::ScratchPath(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::vector<BYTE> Write(const VZ_QTNode* pxRoot) const { return QTTest::SectionBytes(pxRoot, Scratch()); }
    bool Read(const std::vector<BYTE>& auBytes, VZ_QTNode*& pxRoot) const
    {
        return QTTest::ReadSection(auBytes, Scratch(), pxRoot);
    }
    // A tree refined at random points with heights of every kind of float.
    static VZ_QTNode* RandomTree(unsigned uSeed, int iSplits, int iMaxLevel)
    {
        // The seed fixes the whole sequence, so a tree that makes a test fail can be built again.
        std::mt19937 xRandom(uSeed);
        std::uniform_real_distribution<float> xCoord(-1024.0f, 1024.0f);
        std::uniform_int_distribution<int> xLevel(1, iMaxLevel);
        std::uniform_real_distribution<float> xHeight(-300.0f, 300.0f);
        VZ_QTNode* pxRoot = MakeLeafRoot(1024.0f);
        for (int i = 0; i < iSplits; ++i)
            pxRoot->SplitAtPointToLevel(xCoord(xRandom), xCoord(xRandom), xLevel(xRandom));
        ForEachNode(pxRoot, [&](VZ_QTNode* pxNode) {
            // The factor runs from 10^-3 to 10^3, so heights range from tiny fractions up to about
            // 300,000 either way. A vertex shared by several nodes is set once for each of them
            // and the last value stays, which all of them then see.
            for (VZ_QTVertex* pxVertex : pxNode->m_apxVertices)
                pxVertex->m_vPosition.y = xHeight(xRandom) * std::pow(10.0f, float(int(xRandom() % 7)) - 3.0f);
        });
        // The loop above wrote positions straight into the vertices, so this has to come after it,
        // before the tree is queried or compared.
        pxRoot->RecomputeHeights();
        return pxRoot;
    }
};

// Three four-byte words: a fixed marker, the section ID and the length. The length counts the
// header itself, so an empty section says 12 and a single leaf 93.
std::vector<BYTE> ExpectedHeader(DWORD dwID, DWORD dwLength)
{
    std::vector<BYTE> auBytes;
    PutWord(auBytes, 0x8A3DDA02);
    PutWord(auBytes, dwID);
    PutWord(auBytes, dwLength);
    return auBytes;
}

void PutVector(std::vector<BYTE>& auBytes, float x, float y, float z)
{
    PutFloat(auBytes, x);
    PutFloat(auBytes, y);
    PutFloat(auBytes, z);
}

// The size adds up as 12 header bytes, 60 for five position vectors, and 21 for the root's record
// of five floats and a split byte.
TEST_F(TerrainSectionTest, SingleLeafIs93BytesByteForByte)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    const float afHeights[5] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};  // NW, NE, SE, SW, centre
    // Five different heights make a swapped slot visible in the byte comparison.
    for (int i = 0; i < 5; ++i) pxRoot->m_apxVertices[i]->m_vPosition.y = afHeights[i];

    std::vector<BYTE> auExpected = ExpectedHeader(kCurrent, 93);
    // The vectors run NW, NE, SE, SW, centre, with north towards +z and east towards +x.
    PutVector(auExpected, -256, 1, 256);
    PutVector(auExpected, 256, 2, 256);
    PutVector(auExpected, 256, 3, -256);
    PutVector(auExpected, -256, 4, -256);
    PutVector(auExpected, 0, 5, 0);
    // The root's record repeats the heights already held in the vectors, but puts the centre
    // first.
    for (float f : {5.0f, 1.0f, 2.0f, 3.0f, 4.0f})  // centre, NW, NE, SE, SW
        PutFloat(auExpected, f);
    // The split byte closes the record; 0 means that no child records follow.
    auExpected.push_back(0);
    const std::vector<BYTE> auWritten = Write(pxRoot);
    EXPECT_EQ(auWritten, auExpected);

    VZ_QTNode* pxRead = nullptr;
    ASSERT_TRUE(Read(auWritten, pxRead));
    ASSERT_NE(pxRead, nullptr);
    EXPECT_EQ(CompareTrees(pxRoot, pxRead), "");
    EXPECT_EQ(pxRead->m_apxVertices[VZ_QT_CENTRE]->m_iUseCount, 1);
    Free(pxRead);
    Free(pxRoot);
}

// The 93 bytes that a lone leaf takes are followed by four child records of 13 bytes each, three
// floats and a split byte: 93 + 52 = 145.
TEST_F(TerrainSectionTest, RootSplitOnceIs145BytesWithTheNorthMidpointTwice)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    ASSERT_TRUE(pxRoot->Split());
    float fNext = 1.0f;
    // A root split once has 13 distinct vertices: four corners, four edge midpoints and five
    // centres. Giving each its own whole number exposes a height stored in the wrong place.
    for (const VZ_QTVertex* pxVertex : QTTest::DistinctVertices(pxRoot))
        const_cast<VZ_QTVertex*>(pxVertex)->m_vPosition.y = fNext++;
    // Child 0's north-east corner and child 1's north-west corner are the same vertex. The value
    // 7.5 is not among the whole numbers set above, so finding it in both records proves that the
    // midpoint is written twice.
    VZ_QTVertex* pxNorth = pxRoot->m_apxChildren[0]->m_apxVertices[VZ_QT_NE];
    pxNorth->m_vPosition.y = 7.5f;

    std::vector<BYTE> auExpected = ExpectedHeader(kCurrent, 145);
    for (int iSlot : {VZ_QT_NW, VZ_QT_NE, VZ_QT_SE, VZ_QT_SW, VZ_QT_CENTRE}) {
        const VZ_Vector3& v = pxRoot->Corner(iSlot);
        PutVector(auExpected, v.x, v.y, v.z);
    }
    for (int iSlot : {VZ_QT_CENTRE, VZ_QT_NW, VZ_QT_NE, VZ_QT_SE, VZ_QT_SW})
        PutFloat(auExpected, pxRoot->Corner(iSlot).y);
    auExpected.push_back(1);
    // A child's remaining two corners are a corner and the centre of its parent, known before its
    // record is reached, so only two edge midpoints are stored. Children 0 and 2 hold them in
    // their NE and SW slots, children 1 and 3 in NW and SE.
    for (int iChild = 0; iChild < 4; ++iChild) {
        const VZ_QTNode* pxChild = pxRoot->m_apxChildren[iChild];
        const bool bEven = iChild % 2 == 0;
        for (int iSlot : {VZ_QT_CENTRE, bEven ? VZ_QT_NE : VZ_QT_NW, bEven ? VZ_QT_SW : VZ_QT_SE})
            PutFloat(auExpected, pxChild->Corner(iSlot).y);
        auExpected.push_back(0);
    }
    const std::vector<BYTE> auWritten = Write(pxRoot);
    ASSERT_EQ(auWritten.size(), 145u);
    EXPECT_EQ(auWritten, auExpected);
    float fInChild0, fInChild1;
    // Child 0's record starts at 93 and child 1's at 93 + 13 = 106. Stepping over the four-byte
    // centre lands on the north midpoint in both.
    std::memcpy(&fInChild0, auWritten.data() + 93 + 4, 4);   // child 0: centre, NE
    std::memcpy(&fInChild1, auWritten.data() + 106 + 4, 4);  // child 1: centre, NW
    EXPECT_EQ(fInChild0, 7.5f);
    EXPECT_EQ(fInChild1, 7.5f);

    VZ_QTNode* pxRead = nullptr;
    ASSERT_TRUE(Read(auWritten, pxRead));
    EXPECT_EQ(CompareTrees(pxRoot, pxRead), "");
    EXPECT_EQ(CheckTree(pxRead), "");
    Free(pxRead);
    Free(pxRoot);
}

// Repeats the round trip on irregular trees, where neighbouring nodes differ in level and heights
// differ widely in magnitude.
TEST_F(TerrainSectionTest, EditedHeightsSurviveWriteAndReadBitForBit)
{
    for (unsigned uSeed : {1u, 2u, 3u}) {
        VZ_QTNode* pxRoot = RandomTree(uSeed, 60, 9);
        const std::vector<BYTE> auFirst = Write(pxRoot);
        VZ_QTNode* pxRead = nullptr;
        ASSERT_TRUE(Read(auFirst, pxRead));
        ASSERT_NE(pxRead, nullptr);
        EXPECT_EQ(CompareTrees(pxRoot, pxRead), "");
        EXPECT_EQ(CheckTree(pxRead), "");
        // The section has no field for the variance, so equality shows that the reader works it
        // out again from the same heights to the same float.
        EXPECT_EQ(pxRead->m_fVariance, pxRoot->m_fVariance);
        std::mt19937 xRandom(uSeed);
        std::uniform_real_distribution<float> xCoord(-1024.0f, 1024.0f);
        // Sampling between the vertices also checks the interpolation, which comparing stored
        // positions would not reach.
        for (int i = 0; i < 500; ++i) {
            const float x = xCoord(xRandom), z = xCoord(xRandom);
            const float fWritten = pxRoot->GetHeight(x, z), fRead = pxRead->GetHeight(x, z);
            EXPECT_EQ(std::memcmp(&fWritten, &fRead, 4), 0) << x << ", " << z;
        }
        EXPECT_EQ(Write(pxRead), auFirst);  // and writes the same bytes again
        Free(pxRead);
        Free(pxRoot);
    }
}

TEST_F(TerrainSectionTest, WritingTheTerrainClearsTheHeightLayersChangedFlag)
{
    VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
    {
        // The inner scope destroys the layer before the tree is freed below; the layer was handed
        // the tree by pointer and the test still has to free it.
        VZ_HeightLayer xLayer;
        xLayer.SetTerrain(pxRoot, VZ_AABB(VZ_Vector3(-100, -10, -100), VZ_Vector3(100, 10, 100)));
        xLayer.SmoothTerrain(4.0f, true);
        ASSERT_TRUE(xLayer.IsTerrainChanged());
        // The writer is given just the tree, not the layer, and the layer's flag must drop all the
        // same.
        Write(xLayer.GetTerrain());
        EXPECT_FALSE(xLayer.IsTerrainChanged());
    }
    Free(pxRoot);
}

// A null root is a legal state and not an error: it is written as a bare header and reads back as
// success with no tree.
TEST_F(TerrainSectionTest, HeaderOnlySectionIsNoTerrain)
{
    const std::vector<BYTE> auBare = Write(nullptr);
    EXPECT_EQ(auBare, ExpectedHeader(kCurrent, 12));
    VZ_FileStream xStream;
    INT iWritten = -1;
    const std::string sPath = Scratch();
    ASSERT_TRUE(xStream.OpenWrite(Platform::ToUtf16(sPath).c_str()));
    // Called directly, the section writer reports 0 bytes for a null tree, so the 12 bytes seen
    // above are added around it. Starting the count at -1 proves that it is assigned.
    EXPECT_TRUE(VZ_TerrainSection::Write(xStream, nullptr, iWritten));
    EXPECT_EQ(iWritten, 0);
    xStream.Discard();

    for (DWORD dwID : {kCurrent, kOld}) {
        // This bogus address is never dereferenced. It shows that a successful read of an empty
        // section sets the result to null instead of leaving it untouched.
        VZ_QTNode* pxRoot = reinterpret_cast<VZ_QTNode*>(1);
        EXPECT_TRUE(Read(ExpectedHeader(dwID, 12), pxRoot));
        EXPECT_EQ(pxRoot, nullptr);
    }
}

// The older section: split bits, then the heights in the order of ownership.
TEST_F(TerrainSectionTest, OlderSectionSingleLeafIs80Bytes)
{
    // The 80 bytes are 12 of header, 60 of position vectors, one four-byte word of split bits and
    // one height.
    std::vector<BYTE> auBytes = SectionStart(kOld, 256.0f);
    // Bits are taken from the top of the word. A lone leaf needs a single 0, and the other 31 bits
    // are padding.
    PutWord(auBytes, 0x00000000);  // one leaf
    PutFloat(auBytes, 6.5f);       // its centre
    FinishSection(auBytes);
    ASSERT_EQ(auBytes.size(), 80u);
    VZ_QTNode* pxRoot = nullptr;
    ASSERT_TRUE(Read(auBytes, pxRoot));
    ASSERT_NE(pxRoot, nullptr);
    EXPECT_FALSE(pxRoot->HasChildren());
    EXPECT_EQ(pxRoot->Corner(VZ_QT_CENTRE).y, 6.5f);
    // The list of heights has no entry for the four outer corners; they keep what the opening
    // vectors gave them.
    EXPECT_EQ(pxRoot->Corner(VZ_QT_NE), VZ_Vector3(256, 0, 256));
    Free(pxRoot);
}

TEST_F(TerrainSectionTest, OlderSectionStoresEachVertexOnceByOwnership)
{
    // Root split; its north-west child split again, its north-east child a leaf beside it.
    std::vector<BYTE> auBytes = SectionStart(kOld, 256.0f);
    // Reading depth first from the top bit gives root 1, north-west child 1, its four leaves 0000,
    // then 0 for each of the other three children: nine bits in one word.
    PutWord(auBytes, 0xC0000000);  // bits 1 1 0000 0 0 0
    // The 17 heights are five for the root, five for the north-west child, four for its leaves and
    // three for the remaining leaves. Each value equals its place in the stream, so a wrong height
    // tells which entry was read instead.
    for (int i = 1; i <= 17; ++i) PutFloat(auBytes, float(i));
    FinishSection(auBytes);
    VZ_QTNode* pxRoot = nullptr;
    ASSERT_TRUE(Read(auBytes, pxRoot));
    ASSERT_NE(pxRoot, nullptr);
    EXPECT_EQ(CheckTree(pxRoot), "");
    VZ_QTNode* pxWest = pxRoot->m_apxChildren[0];
    VZ_QTNode* pxEast = pxRoot->m_apxChildren[1];
    ASSERT_TRUE(pxWest->HasChildren());
    ASSERT_FALSE(pxEast->HasChildren());
    // Root: centre 1, midpoints N 2, E 3, S 4, W 5; the west child: centre 6, N 7, E 8 (the
    // shared edge, stored by the west one), S 9, W 10; its children 11 to 14; then the east
    // child 15 (nothing for its west edge), the south-east 16 and the south-west 17.
    EXPECT_EQ(pxRoot->Corner(VZ_QT_CENTRE).y, 1.0f);
    EXPECT_EQ(pxWest->Corner(VZ_QT_NE).y, 2.0f);
    EXPECT_EQ(pxWest->m_apxChildren[0]->Corner(VZ_QT_NE).y, 7.0f);
    EXPECT_EQ(pxRoot->m_apxChildren[3]->Corner(VZ_QT_NW).y, 5.0f);
    EXPECT_EQ(pxWest->Corner(VZ_QT_CENTRE).y, 6.0f);
    // The west child spans x from -256 to 0 and z from 0 to 256, so its east midpoint lies at x 0,
    // z 128. It is reached here as the south-east corner of that child's own north-east child.
    EXPECT_EQ(pxWest->m_apxChildren[1]->Corner(VZ_QT_SE), VZ_Vector3(0, 8, 128));
    EXPECT_EQ(pxWest->m_apxChildren[3]->Corner(VZ_QT_CENTRE).y, 14.0f);
    EXPECT_EQ(pxEast->Corner(VZ_QT_CENTRE).y, 15.0f);
    EXPECT_EQ(pxRoot->m_apxChildren[3]->Corner(VZ_QT_CENTRE).y, 17.0f);
    // The ground it gives reads back the same through the current section.
    VZ_QTNode* pxAgain = nullptr;
    ASSERT_TRUE(Read(Write(pxRoot), pxAgain));
    EXPECT_EQ(CompareTrees(pxRoot, pxAgain), "");
    Free(pxAgain);
    Free(pxRoot);
}

TEST_F(TerrainSectionTest, ReadingShowsTheProgressStages)
{
    // Keeps the calls as text in the order they arrive, so one vector comparison checks both the
    // stages and their sequence.
    struct Recorder : VZ_LoadProgress {
        std::vector<std::string> asCalls;
        void BeginStage(int iSteps) override { asCalls.push_back("begin " + std::to_string(iSteps)); }
        void SetMessage(const char* pszMessage) override { asCalls.push_back(pszMessage); }
        void EndStage() override { asCalls.push_back("end"); }
    };
    VZ_QTNode* pxTree = MakeLeafRoot(128.0f);
    const std::vector<BYTE> auBytes = Write(pxTree);
    Free(pxTree);
    const std::string sPath = Scratch();
    ASSERT_TRUE(QTTest::WriteFileBytes(sPath, auBytes.data(), auBytes.size()));

    Recorder xProgress;
    VZ_FileStream xStream;
    ASSERT_TRUE(xStream.OpenRead(Platform::ToUtf16(sPath).c_str()));
    // The reader expects the stream just past the header, while the length passed to it still
    // counts the header: 93, not 81.
    xStream.Seek(12);
    VZ_QTNode* pxRoot = nullptr;
    ASSERT_TRUE(VZ_TerrainSection::Read(xStream, 93, &xProgress, pxRoot));
    const std::vector<std::string> asExpected = {
        "begin 5", "Reading QT corners", "Loading QT", "Calculating QT variance", "Calculating QT normals", "end"};
    EXPECT_EQ(xProgress.asCalls, asExpected);
    Free(pxRoot);

    // A failed read still closes its stage.
    xProgress.asCalls.clear();
    xStream.Seek(12);
    // With 92 the final split byte falls outside the section although the file still holds it, so
    // the refusal comes from the length and not from the end of the file.
    EXPECT_FALSE(VZ_TerrainSection::Read(xStream, 92, &xProgress, pxRoot));
    EXPECT_EQ(xProgress.asCalls.back(), "end");
    xStream.Close();
    std::remove(sPath.c_str());
}

TEST_F(TerrainSectionTest, TruncatedSectionsFailCleanly)
{
    VZ_QTNode* pxTree = RandomTree(5, 12, 6);
    const std::vector<BYTE> auFull = Write(pxTree);
    Free(pxTree);
    // Every shorter section, its length field telling the truth about the cut.
    for (size_t uCut = 13; uCut < auFull.size(); ++uCut) {
        // The cuts start at 13 because 12 bytes are a bare header, which reads as an empty terrain
        // and not as a failure.
        std::vector<BYTE> auCut(auFull.begin(), auFull.begin() + uCut);
        FinishSection(auCut);
        VZ_QTNode* pxRoot = nullptr;
        EXPECT_FALSE(Read(auCut, pxRoot)) << uCut;
        EXPECT_EQ(pxRoot, nullptr);
    }
    // A length field that promises more than the file holds.
    const std::string sPath = Scratch();
    // The file ends five bytes early while the full length is passed below, so this failure has to
    // come from the stream running out.
    ASSERT_TRUE(QTTest::WriteFileBytes(sPath, auFull.data(), auFull.size() - 5));
    VZ_FileStream xStream;
    ASSERT_TRUE(xStream.OpenRead(Platform::ToUtf16(sPath).c_str()));
    xStream.Seek(12);
    VZ_QTNode* pxRoot = nullptr;
    EXPECT_FALSE(VZ_TerrainSection::Read(xStream, static_cast<DWORD>(auFull.size()), nullptr, pxRoot));
    EXPECT_EQ(pxRoot, nullptr);
    xStream.Close();
    std::remove(sPath.c_str());
}

// Offsets refer to the 145-byte section of a root split once: position vectors from 12 in steps of
// 12, the root's record at 72, child records from 93 in steps of 13. So 93 + 13 * 2 = 119 is where
// child 2 begins, with its centre height.
TEST_F(TerrainSectionTest, CorruptedSectionsFailCleanly)
{
    VZ_QTNode* pxTree = MakeLeafRoot(256.0f);
    ASSERT_TRUE(pxTree->Split());
    const std::vector<BYTE> auGood = Write(pxTree);
    Free(pxTree);
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    struct Corruption {
        const char* pszWhat;
        size_t uOffset;
        float fValue;
    };
    const Corruption axCases[] = {
        {"corner x not a number", 12, fNaN},
        {"west corners apart", 12 + 36, -200.0f},  // SW x
        {"root inverted", 12 + 12, -300.0f},       // NE x west of NW
        {"centre off the middle", 12 + 48, 1.0f},  // centre x
        {"infinite corner height", 12 + 4, fInf},
        {"height not a number", 72 + 8, fNaN},          // root record: NW height
        {"child height infinite", 93 + 13 * 2, -fInf},  // child 2's centre
        // Finite, but new vertices' heights made from it would overflow to infinities.
        {"height near the float range", 72 + 8, 3.0e38f},
        {"child height near the float range", 93 + 13 * 2, -3.0e38f},
        {"corner far beyond any course", 12 + 24, 2.0e7f},  // NE x
    };
    for (const Corruption& xCase : axCases) {
        std::vector<BYTE> auBad = auGood;
        // Offsets such as 119 are not multiples of four, so the float is copied bytewise instead
        // of being stored through a float pointer.
        std::memcpy(auBad.data() + xCase.uOffset, &xCase.fValue, 4);
        VZ_QTNode* pxRoot = nullptr;
        EXPECT_FALSE(Read(auBad, pxRoot)) << xCase.pszWhat;
        EXPECT_EQ(pxRoot, nullptr);
    }
    // A last record that claims children that are not there.
    std::vector<BYTE> auClaims = auGood;
    ASSERT_EQ(auClaims.size(), 145u);
    // Byte 144 is the split byte of the last child. Setting it asks for four more records, 52
    // bytes past the end of the section.
    auClaims[144] = 1;
    VZ_QTNode* pxRoot = nullptr;
    EXPECT_FALSE(Read(auClaims, pxRoot));

    // An older bitstream of nothing but splits fails before building much.
    std::vector<BYTE> auSplits = SectionStart(kOld, 1024.0f);
    // That makes 131,072 split bits, all set, with no heights behind them.
    for (int i = 0; i < 4096; ++i) PutWord(auSplits, 0xFFFFFFFF);
    FinishSection(auSplits);
    // Taken before the read so that an equal count afterwards shows that a refused section gives
    // back the nodes it built.
    const int iNodes = QTTest::LiveCount(QTNodePool());
    EXPECT_FALSE(Read(auSplits, pxRoot));
    EXPECT_EQ(QTTest::LiveCount(QTNodePool()), iNodes);
}

// MakeLeafRoot() takes half the side length, so the first case is exactly kMaxExtent wide and must
// load: the limit is inclusive. The second is twice as wide.
TEST_F(TerrainSectionTest, TerrainsWiderThanAnyCourseAreRefused)
{
    const struct {
        float fHalf;
        bool bLoads;
    } axCases[] = {
        {VZ_TerrainSection::kMaxExtent / 2.0f, true},
        {VZ_TerrainSection::kMaxExtent, false},
        {49000.0f, false},   // 98 km
        {499500.0f, false},  // 999 km
    };
    for (const auto& xCase : axCases) {
        VZ_QTNode* pxTree = MakeLeafRoot(xCase.fHalf);
        const std::vector<BYTE> auBytes = Write(pxTree);
        Free(pxTree);
        VZ_QTNode* pxRoot = nullptr;
        EXPECT_EQ(Read(auBytes, pxRoot), xCase.bLoads) << xCase.fHalf;
        EXPECT_EQ(pxRoot != nullptr, xCase.bLoads) << xCase.fHalf;
        if (pxRoot) Free(pxRoot);
    }
}

// The writer treats two kinds of bad height differently: an infinite one makes the whole write
// fail, a finite one that is too large is clamped.
TEST_F(TerrainSectionTest, HeightsTheReaderWouldRefuseAreNeverWritten)
{
    VZ_QTNode* pxTree = MakeLeafRoot(256.0f);
    ASSERT_TRUE(pxTree->Split());
    pxTree->m_apxChildren[1]->m_apxVertices[VZ_QT_CENTRE]->m_vPosition.y = -std::numeric_limits<float>::infinity();
    EXPECT_TRUE(Write(pxTree).empty());
    std::remove(Scratch().c_str());
    // A finite height beyond what the reader takes is saved at the limit and opens again.
    pxTree->m_apxChildren[1]->m_apxVertices[VZ_QT_CENTRE]->m_vPosition.y = 3.0e38f;
    VZ_QTNode* pxBack = nullptr;
    ASSERT_TRUE(Read(Write(pxTree), pxBack));
    EXPECT_EQ(pxBack->m_apxChildren[1]->Corner(VZ_QT_CENTRE).y, VZ_QTSectionCursor::kMaxMagnitude);
    Free(pxBack);
    Free(pxTree);
}

// Many single-bit flips merely turn one height into another legal one, so refusal is not demanded.
// Whenever the read does succeed, the tree must pass CheckTree().
TEST_F(TerrainSectionTest, FlippedBytesNeverBreakTheTree)
{
    VZ_QTNode* pxTree = RandomTree(9, 20, 7);
    const std::vector<BYTE> auGood = Write(pxTree);
    Free(pxTree);
    std::mt19937 xRandom(3);
    for (int i = 0; i < 300; ++i) {
        std::vector<BYTE> auBad = auGood;
        // The position runs from 12 to the last byte, so the header words stay intact and the
        // damage lands in the body.
        const size_t uAt = 12 + xRandom() % (auBad.size() - 12);
        auBad[uAt] ^= static_cast<BYTE>(1u << (xRandom() % 8));
        VZ_QTNode* pxRoot = nullptr;
        if (Read(auBad, pxRoot)) {
            ASSERT_NE(pxRoot, nullptr);
            EXPECT_EQ(CheckTree(pxRoot), "") << "byte " << uAt;
            Free(pxRoot);
        }
    }
}

// At level 31 the reader keeps the node a leaf whatever its split byte says and looks for no child
// records, so the altered section still yields the tree that was written.
TEST_F(TerrainSectionTest, SplitByteAtLevel31IsRefused)
{
    VZ_QTNode* pxTree = MakeLeafRoot(256.0f);
    pxTree->SplitAtPointToLevel(0, 0, 31);
    // Find a level-31 record in the writing order: 21 bytes for the root, 13 for each other.
    size_t uOffset = 72, uDeepest = 0;
    // The walk follows the writer: a node before its children, and the children by index. A
    // std::function is needed because the lambda calls itself. Zero can stand for "not found yet"
    // since offsets start at 72.
    std::function<void(const VZ_QTNode*)> fnWalk = [&](const VZ_QTNode* pxNode) {
        const size_t uSize = pxNode->m_sLevel == 0 ? 21 : 13;
        if (pxNode->m_sLevel == 31 && uDeepest == 0) uDeepest = uOffset + uSize - 1;
        uOffset += uSize;
        if (pxNode->HasChildren()) {
            for (const VZ_QTNode* pxChild : pxNode->m_apxChildren) fnWalk(pxChild);
        }
    };
    fnWalk(pxTree);
    std::vector<BYTE> auBytes = Write(pxTree);
    // Matching the total size proves that the record sizes assumed in the walk are right, and so
    // that uDeepest points at a split byte.
    ASSERT_EQ(uOffset, auBytes.size());
    ASSERT_NE(uDeepest, 0u);
    auBytes[uDeepest] = 1;  // no children's records follow
    VZ_QTNode* pxRoot = nullptr;
    ASSERT_TRUE(Read(auBytes, pxRoot));
    EXPECT_EQ(pxRoot->GetMaxLevel(), 31);
    EXPECT_EQ(CompareTrees(pxTree, pxRoot), "");
    Free(pxRoot);
    Free(pxTree);
}

// Reaching level 4 takes at least four nested splits, which is 16 child nodes. A budget of 8
// covers two splits and must stop the read; the large one must not.
TEST_F(TerrainSectionTest, NodeBudgetStopsRefinement)
{
    VZ_QTNode* pxTree = MakeLeafRoot(256.0f);
    pxTree->SplitAtPointToLevel(10, 10, 4);  // more than two splits
    const std::vector<BYTE> auBytes = Write(pxTree);
    Free(pxTree);
    const std::string sPath = Scratch();
    ASSERT_TRUE(QTTest::WriteFileBytes(sPath, auBytes.data(), auBytes.size()));
    for (int iBudget : {8, 1 << 20}) {
        VZ_FileStream xStream;
        ASSERT_TRUE(xStream.OpenRead(Platform::ToUtf16(sPath).c_str()));
        // Skips the header and the position vectors. The leaf root made below supplies the
        // corners, and ReadVertices() starts at the root's record.
        xStream.Seek(72);
        VZ_QTNode* pxRoot = MakeLeafRoot(256.0f);
        VZ_QTSectionCursor xCursor(xStream, static_cast<DWORD>(auBytes.size()), iBudget);
        EXPECT_EQ(pxRoot->ReadVertices(xCursor, 4), iBudget > 8);
        EXPECT_EQ(xCursor.Failed(), iBudget == 8);
        // Runs after the failed read too: a partly refined tree is freed like a complete one.
        Free(pxRoot);
    }
    std::remove(sPath.c_str());
}
}  // namespace
}  // namespace VZR
