// Placed particle systems and test start positions: their records (layout, round trip, refused
// and bounded input), templates found by identifier, and picking.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "features/VZ_ParticleTemplateLibrary.h"
#include "features/VZ_PlacedPS.h"
#include "features/VZ_PlacedPS_SaveData.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_RecordTestFiles.h"
#include "features/VZ_TestStartPos.h"
#include "features/VZ_TestStartPos_SaveData.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileTestSupport.h"
#include "foundation/VZ_Geometry.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"

namespace VZR {
namespace {

// Fixture with an entity registry and a template library for each test. Placed objects that are
// locals of a test body are destroyed before these members, so they can still release their
// templates.
class PlacedPSTest : public ::testing::Test, public RecordTest::RecordFiles {
protected:
    PlacedPSTest() : RecordFiles("vz-plps") {}

    VZ_EntityRegistry registry{0};
    VZ_ParticleTemplateLibrary manager;

    // Overwrites raw bytes of a saved record. memcpy avoids any alignment demand on the offset;
    // there is no range check, so offset plus the value's size must stay within b.
    template <class T> static void Put(std::vector<BYTE>& b, size_t offset, T value)
    {
        std::memcpy(b.data() + offset, &value, sizeof value);
    }
    // The library takes ownership through the unique_ptr; the returned pointer is only borrowed.
    VZ_ParticleSystemTemplate* AddTemplate(const WCHAR* name)
    {
        auto t = std::make_unique<VZ_ParticleSystemTemplate>();
        t->SetName(name);
        return manager.Add(std::move(t));
    }
};

TEST_F(PlacedPSTest, RecordLayoutAndRoundTrip)
{
    VZ_ParticleSystemTemplate* fountain = AddTemplate(u"Fountain");
    VZ_PlacedPS placed(&registry, VZ_Vector3(1.5f, 2.5f, -3.5f), fountain);
    placed.SetRotation(VZ_Vector3(0.1f, 0.2f, 0.3f));
    placed.SetHeightOffset(0.75f);
    EXPECT_EQ(placed.GetKind(), PLACED_PARTICLE_SYSTEM);
    // The one count is the placed system's own, so adding a template to the library leaves it at
    // 0.
    EXPECT_EQ(fountain->GetRefCount(), 1);
    const std::vector<BYTE> b = Bytes([&](VZ_FileStream* s) { return placed.Save(s) == 1; });
    ASSERT_EQ(b.size(), 100u);
    EXPECT_EQ(std::memcmp(b.data() + 4, "PLPS", 4), 0);
    float f;
    std::memcpy(&f, b.data() + 16, 4);
    EXPECT_FLOAT_EQ(f, 1.5f);
    // Rotation starts at 28, so its z lies at 28 + 2 * 4 = 36.
    std::memcpy(&f, b.data() + 36, 4);
    EXPECT_FLOAT_EQ(f, 0.3f);
    std::memcpy(&f, b.data() + 40, 4);
    EXPECT_FLOAT_EQ(f, 0.75f);
    // The template identifier is the last field: 72 + 28 = 100.
    EXPECT_EQ(std::memcmp(b.data() + 72, &fountain->GetID(), 28), 0);

    VZ_FileStream in;
    Open(in, b);
    VZ_PlacedPS_SaveData record;
    ASSERT_TRUE(record.ReadBounded(&in, 100));
    VZ_PlacedPS loaded(&registry, record, &manager);
    EXPECT_EQ(loaded.GetTemplate(), fountain);
    // One count from placed and one from loaded, which found the same template by identifier.
    EXPECT_EQ(fountain->GetRefCount(), 2);
    EXPECT_EQ(manager.GetDefault()->GetRefCount(), 1);  // held, then let go for the record's own
    EXPECT_EQ(loaded.GetID(), placed.GetID());
    EXPECT_FLOAT_EQ(loaded.GetHeightOffset(), 0.75f);
    EXPECT_FLOAT_EQ(loaded.GetRotationAngles().y, 0.2f);
    // The box stands 2 m tall on the raised position.
    EXPECT_FLOAT_EQ(loaded.GetOwnBounds().m_vMin.y, 2.5f + 0.75f);
    EXPECT_FLOAT_EQ(loaded.GetOwnBounds().m_vMax.y, 2.5f + 2.75f);
    // The box reaches 1 m to each side, so its upper x is 1.5 + 1 = 2.5.
    EXPECT_FLOAT_EQ(loaded.GetOwnBounds().m_vMax.x, 2.5f);
}

TEST_F(PlacedPSTest, UnknownTemplateKeepsTheDefaultAndNullIdentifierKeepsTheFreshOne)
{
    VZ_PlacedPS_SaveData record;
    record.m_xData.xTemplateID.Generate();  // names no loaded template
    // The temporary is gone at the end of this statement, so its identifier is copied out. The
    // record's own identifier is still null here, which leaves the entity with the one it was
    // constructed with.
    const VZ_UniqueID fresh = VZ_PlacedPS(&registry, record, &manager).GetID();
    EXPECT_FALSE(fresh.IsNull());
    VZ_PlacedPS loaded(&registry, record, &manager);
    EXPECT_EQ(loaded.GetTemplate(), manager.GetDefault());
    EXPECT_FALSE(loaded.GetID().IsNull());
    // A null template identifier is the default's own.
    record.m_xData.xTemplateID = VZ_UniqueID::GetNull();
    VZ_PlacedPS plain(&registry, record, &manager);
    EXPECT_EQ(plain.GetTemplate(), manager.GetDefault());
    // Without a library the lookup gives null, which SetTemplate ignores.
    EXPECT_EQ(FindParticleTemplateByID(nullptr, record.m_xData.xTemplateID), nullptr);
}

TEST_F(PlacedPSTest, RefusedAndOutOfBoundsRecords)
{
    VZ_PlacedPS placed(&registry, VZ_Vector3(1, 2, 3), manager.GetDefault());
    const std::vector<BYTE> good = Bytes([&](VZ_FileStream* s) { return placed.Save(s) == 1; });
    // Each case damages a copy of one good record in at most one way: bytes cut off the end, or
    // one header word changed (offset 0 is the size, 8 the version). The section end is a separate
    // limit: size 101 is refused although the end of 200 leaves room for it, and 99 refuses an
    // intact record of 100 bytes.
    struct Case {
        const char* name;
        size_t cut;  // bytes kept (0: all)
        size_t at;   // header field to change, or SIZE_MAX
        INT value;
        DWORD end;  // the section's end as the reader is told
        bool ok;
    } const cases[] = {
        {"whole", 0, SIZE_MAX, 0, 100, true},
        {"older, shorter record", 0, 0, 60, 100, true},
        {"size above the record", 0, 0, 101, 200, false},
        {"size below a header", 0, 0, 8, 100, false},
        {"newer version", 0, 8, 1, 100, false},
        {"cut short", 70, SIZE_MAX, 0, 100, false},
        {"crosses the section end", 0, SIZE_MAX, 0, 99, false},
        {"no room for a header", 0, SIZE_MAX, 0, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> b = good;
        // SIZE_MAX marks "change nothing", because 0 is a real offset, that of the size word.
        if (c.at != SIZE_MAX) Put<INT>(b, c.at, c.value);
        if (c.cut) b.resize(c.cut);
        VZ_FileStream in;
        Open(in, b);
        VZ_PlacedPS_SaveData record;
        // A marker value: if a refused read had touched the record, 42 would be gone.
        record.m_xData.fHeightOffset = 42.0f;
        EXPECT_EQ(record.ReadBounded(&in, c.end), c.ok);
        if (!c.ok) {
            EXPECT_FLOAT_EQ(record.m_xData.fHeightOffset, 42.0f);
        }
    }
    std::vector<BYTE> tag = good;
    // The tag of another record type, with size and version left valid, so only the tag can cause
    // the refusal.
    std::memcpy(tag.data() + 4, "TSTP", 4);
    VZ_FileStream in;
    Open(in, tag);
    VZ_PlacedPS_SaveData record;
    EXPECT_FALSE(record.ReadBounded(&in, 100));
}

TEST_F(PlacedPSTest, TestStartRecordAndPicking)
{
    auto* start = new VZ_TestStartPos(&registry, VZ_Vector3(4, 5, 6));
    EXPECT_EQ(start->GetKind(), PLACED_TEST_START);
    const std::vector<BYTE> b = Bytes([&](VZ_FileStream* s) { return start->Save(s) == 1; });
    // 16 bytes of header, 12 of position and 28 of identifier make 56, which also puts the
    // identifier at 28.
    ASSERT_EQ(b.size(), 56u);
    EXPECT_EQ(std::memcmp(b.data() + 4, "TSTP", 4), 0);
    EXPECT_EQ(std::memcmp(b.data() + 28, &start->GetID(), 28), 0);
    VZ_FileStream in;
    Open(in, b);
    VZ_TestStartPos_SaveData record;
    ASSERT_TRUE(record.ReadBounded(&in, 56));
    VZ_TestStartPos loaded(&registry, record);
    EXPECT_FLOAT_EQ(loaded.GetPosition().z, 6.0f);
    EXPECT_FALSE(loaded.GetID() == start->GetID());  // a loaded one is new

    // Picked only in the editor, on its unit sphere.
    float t = 0.0f;
    const VZ_Vector3 origin(4, 5, -10), ahead(0, 0, 1);
    // The flag is shared state outside the fixture. The checks that follow are EXPECT, not ASSERT,
    // so a failure still reaches the line that switches it off again.
    PlacedServices().m_bEditorActive = false;
    EXPECT_EQ(loaded.RayIntersect(origin, ahead, &t, 0), nullptr);
    PlacedServices().m_bEditorActive = true;
    EXPECT_EQ(loaded.RayIntersect(origin, ahead, &t, 0), &loaded);
    // The centre is 16 m ahead (z from -10 to 6), and the unit sphere is met 1 m earlier, at 15.
    EXPECT_NEAR(t, 15.0f, 1e-4f);
    // At x = 8 the ray passes 4 m from the centre, well outside the radius of 1.
    EXPECT_EQ(loaded.RayIntersect(VZ_Vector3(8, 5, -10), ahead, &t, 0), nullptr);
    PlacedServices().m_bEditorActive = false;
    delete start;
}

TEST_F(PlacedPSTest, RayStartingInsideTheBoxHitsBehindEverything)
{
    VZ_PlacedPS placed(&registry, VZ_Vector3(0, 0, 0), manager.GetDefault());
    float t = 0.0f;
    // The box spans -1 to 1 in x and z and 0 to 2 in y, so this origin lies inside it.
    EXPECT_EQ(placed.RayIntersect(VZ_Vector3(0, 1, 0), VZ_Vector3(1, 0, 0), &t, 0), &placed);
    EXPECT_EQ(t, VZ_NO_HIT);
    EXPECT_EQ(placed.RayIntersect(VZ_Vector3(-10, 1, 0), VZ_Vector3(1, 0, 0), &t, 0), &placed);
    // From x = -10 to the near face at x = -1 is 9.
    EXPECT_NEAR(t, 9.0f, 1e-4f);
    // At y = 5 the ray runs level above the box top at 2 and misses.
    EXPECT_EQ(placed.RayIntersect(VZ_Vector3(-10, 5, 0), VZ_Vector3(1, 0, 0), &t, 0), nullptr);
}

TEST_F(PlacedPSTest, TemplateLibraryReadsTheFolderAndPurges)
{
    const std::string xml = "<ParticleSystem Name=\"Smoke\"><MaxParticles>12</MaxParticles></ParticleSystem>";
    FileTest::WriteBytes(folder.Join("Smoke.xml"), xml.data(), xml.size());
    // The length 8 is exactly the text without its terminating zero. The file is malformed, and
    // Smoke.xml must still load beside it.
    FileTest::WriteBytes(folder.Join("Broken.xml"), "<not xml", 8);
    EXPECT_EQ(manager.Initialise(Platform::ToUtf16(folder.Path()).c_str()), 1);
    // The name was stored as "Smoke", so the lookup has to ignore case.
    VZ_ParticleSystemTemplate* smoke = manager.FindByName(u"smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->GetParams().MaxParticles, 12);
    EXPECT_EQ(manager.FindByID(smoke->GetID()), smoke);
    {
        // The inner scope matters: while held lives, its count keeps the template from being
        // purged, and its destructor frees the template for the second purge.
        VZ_PlacedPS held(&registry, VZ_Vector3(0, 0, 0), smoke);
        EXPECT_EQ(manager.PurgeUnreferencedParticleTemplates(), 0);
    }
    EXPECT_EQ(manager.PurgeUnreferencedParticleTemplates(), 1);
    // Removing one template empties the library, so the broken file had added no entry.
    EXPECT_EQ(manager.GetCount(), 0u);
}

}  // namespace
}  // namespace VZR
