/*
 * Exercises the description parser and the tree kit on two small descriptions held in memory: a
 * broadleaf with leaves but no fronds, and a palm with fronds but no leaves. The parser tests call
 * Parse and Write directly, while the kit tests load a tree, call Compute and then query the
 * result, an order the kit needs because Compute fails before a load. Trees are local to each
 * test, but the last test sets the class-wide camera and wind matrix count, which outlive it.
 */
#include "platform/treekit/CSpeedTreeRT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/VZTestFolders.h"

namespace {

// The tests below rely on these numbers: size 40, three levels, eight images, and two collision
// objects with the capsule first. A change here needs the matching expectations changed too.
const char* const kOak = R"(VZTREE 1
kind broadleaf
seed 7
size 40 5
trunk 1.2 0.35
limbs 8 3
leaves 10 3 2.5
lods 3
images 8
branchmap BARK.PNG
leafmap LEAF.TGA
billboardmap OAK_BB.PNG
collision capsule 0 0 0 1.2 20
collision sphere 0 28 0 12
)";

// Zero limbs and zero leaves per cluster are valid values. Keys left out here, such as the maps
// and collision objects, keep the defaults of the description.
const char* const kPalm = R"(VZTREE 1
kind palm
size 30 0
trunk 0.8 0.9
limbs 0 0
leaves 0 1 1
fronds 10 12
lods 3
)";

bool LoadText(CSpeedTreeRT& tree, const std::string& text)
{
    // Callers passing kOak or kPalm create a temporary string that dies after the call, so the
    // tree must not hold on to this pointer.
    return tree.LoadTree(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()));
}

TEST(TreeDescription, WriteReadsBackUnchanged)
{
    VZTreeDescription a;
    std::string error;
    ASSERT_TRUE(a.Parse(kOak, std::strlen(kOak), error)) << error;
    EXPECT_EQ(a.eKind, VZTreeDescription::Broadleaf);
    EXPECT_EQ(a.iLimbs, 8);
    ASSERT_EQ(a.vCollision.size(), 2u);
    EXPECT_EQ(a.vCollision[1].iType, 0);
    EXPECT_FLOAT_EQ(a.vCollision[1].afDims[0], 12.0f);
    VZTreeDescription b;
    const std::string text = a.Write();
    // The second text is compared with the first written text, not with kOak, because Write also
    // emits the keys that kOak leaves out and uses its own order.
    ASSERT_TRUE(b.Parse(text.data(), text.size(), error)) << error;
    EXPECT_EQ(b.Write(), text);
}

TEST(TreeDescription, RefusesBadInput)
{
    // Each row is refused for the reason in its label. The label only identifies a failing row; it
    // is not compared with the error text.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "empty"},
        {"kind palm\n", "no header"},
        {"VZTREE 2\n", "newer version"},
        {"VZTREE 1\nsize 0 0\n", "zero size"},
        {"VZTREE 1\nsize 30 40\n", "variance above size"},
        {"VZTREE 1\nsize nan 1\n", "not a number"},
        {"VZTREE 1\nlimbs 100000 1\n", "too many limbs"},
        {"VZTREE 1\nlimbs 3\n", "missing number"},
        {"VZTREE 1\nleaves 4 1 1 9\n", "extra number"},
        {"VZTREE 1\nbranchmap ..\\..\\etc\\passwd\n", "path in a map name"},
        {"VZTREE 1\nbranchmap /abs.png\n", "absolute map name"},
        {"VZTREE 1\ncollision cone 0 0 0 1\n", "unknown shape"},
        {"VZTREE 1\ncollision box 0 0 0 1\n", "box missing sizes"},
        {"VZTREE 1\nwobble 3\n", "unknown key"},
        {"VZTREE 1\nkind oak\n", "unknown kind"},
        {"VZTREE 1\nlods 0\n", "no levels"},
        {"VZTREE 1\nimages 33\n", "too many images"},
    };
    for (const auto& c : cases) {
        VZTreeDescription d;
        std::string error;
        EXPECT_FALSE(d.Parse(c.text, std::strlen(c.text), error)) << c.why;
        if (std::strlen(c.text) > 0) {
            EXPECT_FALSE(error.empty()) << c.why;
        }
    }
    // Parse refuses a collision line once kMaxCollision objects are stored, so this test expects
    // that limit to be below 17.
    std::string many = "VZTREE 1\n";
    for (int i = 0; i < 17; ++i) many += "collision sphere 0 0 0 1\n";
    VZTreeDescription d;
    std::string error;
    EXPECT_FALSE(d.Parse(many.data(), many.size(), error));
    // The header replaces exactly nine blanks, so the length stays one above the limit. The
    // remaining blanks would count as an empty line, which leaves the length as the only ground
    // for refusal.
    std::string huge(VZTreeDescription::kMaxText + 1, ' ');
    huge.replace(0, 9, "VZTREE 1\n");
    EXPECT_FALSE(d.Parse(huge.data(), huge.size(), error));
    // The size comes from sizeof, less the closing terminator, because strlen would stop at the
    // inner zero and pass on just a valid header.
    const char withNul[] = "VZTREE 1\n\0kind palm\n";
    EXPECT_FALSE(d.Parse(withNul, sizeof withNul - 1, error));
}

TEST(TreeKit, EveryLevelIsOneStripOfValidIndices)
{
    for (const char* text : {kOak, kPalm}) {
        CSpeedTreeRT tree;
        ASSERT_TRUE(LoadText(tree, text)) << tree.GetLastError();
        ASSERT_TRUE(tree.Compute(nullptr, 1, true));
        CSpeedTreeRT::SGeometry g;
        tree.GetGeometry(g, CSpeedTreeRT::GEOM_BRANCHES | CSpeedTreeRT::GEOM_FRONDS | CSpeedTreeRT::GEOM_LEAVES);
        ASSERT_EQ(tree.GetNumBranchLodLevels(), 3);
        // Starts at the largest value so that the finest level passes whatever its length; after
        // that each strip is held against the one before it.
        size_t previous = SIZE_MAX;
        for (const auto& level : g.vBranchLevels) {
            ASSERT_EQ(level.vStrips.size(), 1u);
            const auto& strip = level.vStrips[0];
            EXPECT_GT(strip.size(), 2u);
            EXPECT_LE(strip.size(), previous) << "coarser levels are never larger";
            previous = strip.size();
            for (uint32_t i : strip) ASSERT_LT(i, g.vBranchVertices.size());
        }
        for (const auto& level : g.vFrondLevels) {
            ASSERT_EQ(level.vStrips.size(), 1u);
            for (uint32_t i : level.vStrips[0]) ASSERT_LT(i, g.vFrondVertices.size());
        }
    }
}

TEST(TreeKit, PartsByKind)
{
    CSpeedTreeRT oak, palm;
    ASSERT_TRUE(LoadText(oak, kOak));
    ASSERT_TRUE(LoadText(palm, kPalm));
    ASSERT_TRUE(oak.Compute(nullptr, 1, true));
    ASSERT_TRUE(palm.Compute(nullptr, 1, true));
    EXPECT_EQ(oak.GetNumFrondLodLevels(), 0);
    EXPECT_EQ(oak.GetNumLeafLodLevels(), 3);
    EXPECT_EQ(palm.GetNumFrondLodLevels(), 3);
    EXPECT_EQ(palm.GetNumLeafLodLevels(), 0);
    CSpeedTreeRT::SGeometry g;
    oak.GetGeometry(g, CSpeedTreeRT::GEOM_LEAVES | CSpeedTreeRT::GEOM_BILLBOARD);
    ASSERT_EQ(g.vLeafLevels.size(), 3u);
    // Leaf counts must fall strictly from level to level, unlike branch strips, which may stay
    // equal.
    EXPECT_GT(g.vLeafLevels[0].size(), g.vLeafLevels[1].size());
    EXPECT_GT(g.vLeafLevels[1].size(), g.vLeafLevels[2].size());
    EXPECT_EQ(g.xBillboard.iNumImages, 8);
    // Eight images with four numbers each give 32. Entry 4 is the u of the second image, one
    // eighth across the atlas, hence 0.125.
    ASSERT_EQ(g.xBillboard.vTexCoords.size(), 32u);
    EXPECT_FLOAT_EQ(g.xBillboard.vTexCoords[4], 0.125f);
    EXPECT_EQ(oak.GetMapBank().astrBranchMaps[0], "BARK.PNG");
    EXPECT_EQ(oak.GetMapBank().vLeafMaps.at(0), "LEAF.TGA");
    EXPECT_TRUE(oak.GetMapBank().astrBranchMaps[1].empty());
}

TEST(TreeKit, LeafMeshesNearInTheLeafsFrameCardsFar)
{
    std::string conifer = kOak;
    // Only the kind word changes, so any difference in the result comes from the kind. The 9 is
    // the length of "broadleaf"; if kOak lost that word, find would return npos and replace would
    // throw.
    conifer.replace(conifer.find("broadleaf"), 9, "conifer");
    const struct {
        const char* name;
        std::string text;
        bool cardsToo;
    } kinds[] = {{"broadleaf", kOak, true}, {"conifer", conifer, true}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CSpeedTreeRT tree;
        ASSERT_TRUE(LoadText(tree, kind.text));
        ASSERT_TRUE(tree.Compute(nullptr, 1, true));
        CSpeedTreeRT::SGeometry g;
        tree.GetGeometry(g, CSpeedTreeRT::GEOM_LEAVES);
        ASSERT_EQ(g.vLeafLevels.size(), 3u);
        for (const auto& level : g.vLeafLevels) {
            size_t meshes = 0, cards = 0;
            for (const auto& leaf : level) {
                if (!leaf.bHasMesh) {
                    ++cards;
                    continue;
                }
                ++meshes;
                const auto& m = leaf.xMesh;
                const size_t n = m.vPositions.size() / 3;
                ASSERT_GE(n, 4u);
                ASSERT_EQ(m.vNormals.size(), n * 3);
                ASSERT_EQ(m.vTexCoords.size(), n * 2);
                ASSERT_EQ(m.vIndices.size() % 3, 0u);
                for (uint32_t i : m.vIndices) ASSERT_LT(i, n);
                // The mesh spans about the leaf's size, in the leaf's own orthonormal frame.
                float reach = 0.0f;
                for (size_t v = 0; v < n; ++v)
                    reach = std::max(reach, std::hypot(m.vPositions[v * 3], m.vPositions[v * 3 + 1]));
                // The reach is the farthest vertex from the leaf position, measured in the card's
                // plane without the z offset. For a leaf 3 wide and 2.5 high it must lie between
                // 0.75 and 4.5.
                EXPECT_GT(reach, 0.3f * std::min(leaf.fWidth, leaf.fHeight));
                EXPECT_LT(reach, 1.5f * std::max(leaf.fWidth, leaf.fHeight));
                // Each axis must have length one and be perpendicular to the next. The wrap by
                // modulo 3 covers the pairs 0-1, 1-2 and 2-0.
                for (int a = 0; a < 3; ++a) {
                    const float* u = leaf.afVectors[a];
                    EXPECT_NEAR(u[0] * u[0] + u[1] * u[1] + u[2] * u[2], 1.0f, 1e-3f);
                    const float* w = leaf.afVectors[(a + 1) % 3];
                    EXPECT_NEAR(u[0] * w[0] + u[1] * w[1] + u[2] * w[2], 0.0f, 1e-3f);
                }
                if (kind.text == conifer) {
                    // Element 1 is the upward part of the normal; above 0.5 means it leans less
                    // than 60 degrees from vertical.
                    EXPECT_GT(leaf.afVectors[2][1], 0.5f) << "sprays lie about level";
                }
            }
            // Comparing addresses picks out the finest level, which works because the loop takes
            // its elements by reference.
            if (&level == &g.vLeafLevels.front()) {
                EXPECT_GT(meshes, 0u);
            } else EXPECT_EQ(meshes, 0u) << "coarser levels, seen from afar, are cards only";
            if (kind.cardsToo) {
                EXPECT_GT(cards, 0u);
            }
        }
    }
    // Palms carry fronds, no leaves at all.
    CSpeedTreeRT palm;
    ASSERT_TRUE(LoadText(palm, kPalm));
    ASSERT_TRUE(palm.Compute(nullptr, 1, true));
    CSpeedTreeRT::SGeometry g;
    palm.GetGeometry(g, CSpeedTreeRT::GEOM_LEAVES);
    EXPECT_TRUE(g.vLeafLevels.empty());
}

TEST(TreeKit, SizeScalesGeometryNotCollision)
{
    CSpeedTreeRT tree;
    ASSERT_TRUE(LoadText(tree, kOak));
    float size = 0, variance = 0;
    tree.GetTreeSize(size, variance);
    EXPECT_FLOAT_EQ(size, 40.0f);
    // Converts feet to metres before Compute, which grows the tree at the size set here: 40 feet
    // become 12.192.
    tree.SetTreeSize(size * 0.3048f, variance * 0.3048f);
    ASSERT_TRUE(tree.Compute(nullptr, 1, true));
    float box[6];
    tree.GetBoundingBox(box);
    // The top may differ from the nominal height, since growth is not exact: with 12.192 it must
    // fall between about 9.75 and 15.85.
    EXPECT_GT(box[4], 40.0f * 0.3048f * 0.8f);
    EXPECT_LT(box[4], 40.0f * 0.3048f * 1.3f);
    EXPECT_LT(box[1], 0.01f);
    int type = -1;
    float pos[3], dims[3];
    ASSERT_TRUE(tree.GetCollisionObject(0, type, pos, dims));
    EXPECT_EQ(type, CSpeedTreeRT::CO_CAPSULE);
    EXPECT_FLOAT_EQ(dims[1], 20.0f);  // still feet
    // Two objects are described, so 2 is the first index past the end.
    EXPECT_FALSE(tree.GetCollisionObject(2, type, pos, dims));
    EXPECT_FALSE(tree.GetCollisionObject(-1, type, pos, dims));
}

TEST(TreeKit, LodValuesCoarsenWithLowerValues)
{
    CSpeedTreeRT tree;
    ASSERT_TRUE(LoadText(tree, kOak));
    ASSERT_TRUE(tree.Compute(nullptr, 1, true));
    CSpeedTreeRT::SLodValues v{};
    tree.GetLodValues(1.0f, v);
    EXPECT_EQ(v.iBranchLevel, 0);
    // The broadleaf has no fronds, and at full detail only one leaf level is drawn, so both values
    // report none.
    EXPECT_EQ(v.iFrondLevel, -1);
    EXPECT_EQ(v.aiLeafLevels[1], -1);
    int last = 0;
    // Runs past zero down to about -0.5 to show that values below the range stay on the coarsest
    // level, index 2 of three, and never go beyond it.
    for (float x = 1.0f; x >= -0.5f; x -= 0.05f) {
        tree.GetLodValues(x, v);
        EXPECT_GE(v.iBranchLevel, last);
        EXPECT_LE(v.iBranchLevel, 2);
        last = v.iBranchLevel;
    }
    EXPECT_EQ(last, 2);
}

TEST(TreeKit, FailsBeforeLoadAndFromMissingFile)
{
    CSpeedTreeRT tree;
    EXPECT_FALSE(tree.Compute(nullptr, 1, true));
    EXPECT_FALSE(tree.LoadTree("/nonexistent/tree.spt"));
    EXPECT_FALSE(tree.LoadTree(nullptr));
    VZR::TestSupport::ScopedTempFolder folder("vz-treekit");
    const std::string path = folder.Join("OAK.SPT");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(kOak, f);
    // The file must be closed before the load, or the text could still sit in the stream's buffer.
    std::fclose(f);
    EXPECT_TRUE(tree.LoadTree(path.c_str())) << tree.GetLastError();
    EXPECT_TRUE(tree.Compute(nullptr, 1, true));
}

TEST(TreeKit, CameraAnglesAndSharedState)
{
    const float pos[3] = {1, 2, 3}, dir[3] = {0, 0, 1};
    CSpeedTreeRT::SetCamera(pos, dir);
    float p[3], d[3];
    CSpeedTreeRT::GetCamera(p, d);
    EXPECT_FLOAT_EQ(p[2], 3.0f);
    float az = 0, pitch = 0;
    CSpeedTreeRT::GetCameraAngles(az, pitch);
    // A view along +z gives 90 degrees of azimuth, and having no upward part it gives zero pitch.
    EXPECT_NEAR(az, 90.0f, 1e-4);
    EXPECT_NEAR(pitch, 0.0f, 1e-4);
    // A count of zero is raised to one, so readers of the count get at least one matrix.
    CSpeedTreeRT::SetNumWindMatrices(0);
    EXPECT_EQ(CSpeedTreeRT::GetNumWindMatrices(), 1);
}

}  // namespace
