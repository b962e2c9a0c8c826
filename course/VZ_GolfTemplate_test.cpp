/*
 * Checks that a golf surface template keeps its description through both stored forms, a fixed
 * binary record and an XML file, and that older, short or damaged input follows fixed rules. Many
 * tests start from Fill, whose distinct values make a lost or swapped field show. The binary tests
 * write a good record, patch bytes at known offsets and read the result into a fresh template,
 * while the XML tests read back saved or hand-written text. The last tests cover file names,
 * comparison, copying, the active surface variant and the reference count.
 */
#include "course/VZ_GolfTemplate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "course/VZ_GolfTemplateLibrary.h"
#include "foundation/VZ_FileTestSupport.h"
#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

// Each test runs with a scratch folder that is created in SetUp and removed with its contents in
// TearDown, so no file is left for the next test. The helpers take bare file names and resolve
// them in that folder.
class GolfTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = FileTest::ScratchPath("vztmpl");
        fs::create_directories(folder);
        // SaveXML puts its files under Templates/Golf in the working folder, so this keeps them
        // inside the scratch folder, where the tests look for them and TearDown removes them.
        SetWorkingFolderPath(Platform::ToUtf16(folder.string()).c_str());
    }
    void TearDown() override { fs::remove_all(folder); }

    std::u16string PathOf(const std::string& name) const { return Platform::ToUtf16((folder / name).string()); }
    void PutBytes(const std::string& name, const std::vector<BYTE>& bytes) const
    {
        FileTest::WriteBytes(folder / name, bytes);
    }
    // The unnamed stream is destroyed at the end of the statement, which closes the file, so the
    // text is complete on disk before a test reads it.
    void PutText(const std::string& name, const std::string& text) const { std::ofstream(folder / name) << text; }
    std::vector<BYTE> GetBytes(const std::string& name) const { return FileTest::ReadBytes(folder / name); }
    std::string GetText(const fs::path& path) const
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    bool Write(VZ_GolfTemplate& t, const std::string& name) const { return FileTest::WriteChunkFile(t, PathOf(name)); }
    bool Read(VZ_GolfTemplate& t, const std::string& name) const { return FileTest::ReadChunkFile(t, PathOf(name)); }

    fs::path folder;
};

// Copies the four bytes out, since a byte vector promises no float alignment at an offset. The
// offset is not checked, so the caller confirms the record's size first.
float FloatAt(const std::vector<BYTE>& b, size_t offset)
{
    float f;
    std::memcpy(&f, b.data() + offset, 4);
    return f;
}
INT IntAt(const std::vector<BYTE>& b, size_t offset)
{
    INT i;
    std::memcpy(&i, b.data() + offset, 4);
    return i;
}
void PutInt(std::vector<BYTE>& b, size_t offset, INT i)
{
    std::memcpy(b.data() + offset, &i, 4);
}

// Gives each of the ten values its own step of 1/64 above the base, so two swapped fields cannot
// compare equal. The largest step is 10/64, so bases one apart keep the variants apart too.
// Rolling for base 2.0 is 2 + 3/64 = 2.046875, the text XmlRoundTrip looks for.
SurfaceProperties Variant(float base)
{
    SurfaceProperties p;
    p.KineticFriction = base + 1 * 0.015625f;
    p.CoR = base + 2 * 0.015625f;
    p.Rolling = base + 3 * 0.015625f;
    p.MinPower = base + 4 * 0.015625f;
    p.MaxPower = base + 5 * 0.015625f;
    p.SpinPurchase = base + 6 * 0.015625f;
    p.Softness = base + 7 * 0.015625f;
    p.CollisionScalar = base + 8 * 0.015625f;
    p.CompressionScalar = base + 9 * 0.015625f;
    p.AngularCollisionScalar = base + 10 * 0.015625f;
    return p;
}

// A template with every field away from its default; values are binary fractions that six
// decimals hold exactly, so they survive the XML form.
void Fill(VZ_GolfTemplate& t)
{
    t.SetName(u"Green");
    t.SetTexturePath(u"Green.png");
    t.SetCollisionSoundPath(u"GOLFBALL\\[VZR] SHORTGRASSHIT.WAV");
    t.SetFootstepSoundPath(u"FOOTSTEPS\\[VZR] FOOTSTEPSGRASSL.WAV");
    t.Translucency = 2;
    t.Colour = -1;
    t.SetBlendEdges(true, 0.375f, 0.625f, u"Default Blend.tga");
    t.GetSoft() = Variant(1.0f);
    t.GetNormal() = Variant(2.0f);
    t.GetDry() = Variant(3.0f);
    t.SetLieText(u"Green");
    t.SetHoleSplineType(8);
    t.SetHazardMarkers(true, 0.5f, 0.0625f, 6.0f, u"Stake.png");
    t.SetCladding(true, 0.125f, 60.0f, u"Wood.png");
    t.SetFeature(SurfaceFeatureGreen);
}

// TemplatesEqual leaves the name out, so it is compared here on its own. Identifiers are not
// compared; a test that expects them to match checks that itself.
void ExpectSameDescription(const VZ_GolfTemplate& a, const VZ_GolfTemplate& b)
{
    EXPECT_TRUE(VZ_GolfTemplate::TemplatesEqual(a, b));
    EXPECT_EQ(std::u16string(a.GetName()), std::u16string(b.GetName()));
    EXPECT_EQ(std::u16string(a.GetHazardTexturePath()), std::u16string(b.GetHazardTexturePath()));
}

}  // namespace

TEST_F(GolfTemplateTest, NewTemplateHoldsTheDefaults)
{
    VZ_GolfTemplate t;
    EXPECT_EQ(std::u16string(t.GetName()), u"Default");
    EXPECT_EQ(std::u16string(t.GetTexturePath()), u"Default Grass.tga");
    EXPECT_EQ(t.GetHoleSplineType(), -1);
    EXPECT_EQ(t.GetFeature(), SurfaceFeatureOther);
    EXPECT_EQ(t.GetActive(), nullptr);
    EXPECT_FLOAT_EQ(t.GetBlendDistance(), 0.2f);
    EXPECT_FLOAT_EQ(t.GetHazardSpacing(), 8.0f);
    EXPECT_FLOAT_EQ(t.GetCladdingAngle(), 75.0f);
    for (const SurfaceProperties* p : {&t.GetSoft(), &t.GetNormal(), &t.GetDry()}) {
        EXPECT_TRUE(SurfaceProperties::Equal(*p, SurfaceProperties()));
    }
    const SurfaceProperties d;
    EXPECT_EQ(d.KineticFriction, 0.5f);
    EXPECT_EQ(d.Rolling, 0.2f);
    EXPECT_EQ(d.Softness, 0.25f);
    EXPECT_EQ(d.CompressionScalar, 0.0f);
}

// Ties the fields to fixed byte offsets, since records already stored depend on them. Writing and
// reading back alone would not notice a field that moved the same way in both directions.
TEST_F(GolfTemplateTest, TmplRecordLayout)
{
    VZ_GolfTemplate t;
    Fill(t);
    ASSERT_TRUE(Write(t, "t.bin"));
    const std::vector<BYTE> b = GetBytes("t.bin");
    // This is an ASSERT because the offsets below are read without a bounds check, up to the last
    // float at 4608.
    ASSERT_EQ(b.size(), 4612u);
    EXPECT_EQ(IntAt(b, 0), 4612);
    EXPECT_EQ(std::memcmp(b.data() + 4, "TMPL", 4), 0);
    EXPECT_EQ(IntAt(b, 8), 3);
    EXPECT_EQ(IntAt(b, 12), IntAt(b, 16));
    // Text is stored in 16-bit units, low byte first, so the first byte of a text is its first
    // letter. The two sound paths take 520 bytes each, from 692 to 1212 and from 1212 to 1732,
    // which is room for 260 units.
    EXPECT_EQ(b[44], 'G');
    EXPECT_EQ(b[692], 'G');  // GOLFBALL
    EXPECT_EQ(b[1212], 'F');
    for (size_t i = 1732; i < 2800; ++i) ASSERT_EQ(b[i], 0) << i;
    EXPECT_EQ(IntAt(b, 2800), 1);
    EXPECT_EQ(FloatAt(b, 2804), 0.375f);
    const SurfaceProperties n = Variant(2.0f), s = Variant(1.0f), d = Variant(3.0f);
    // The normal variant is split in the record: six of its ten values sit here and the other four
    // start at 4516, so a change to its fields touches two places.
    EXPECT_EQ(FloatAt(b, 3332), n.KineticFriction);
    EXPECT_EQ(FloatAt(b, 3336), n.CoR);
    EXPECT_EQ(FloatAt(b, 3340), n.MinPower);
    EXPECT_EQ(FloatAt(b, 3344), n.MaxPower);
    EXPECT_EQ(FloatAt(b, 3348), n.CollisionScalar);
    EXPECT_EQ(IntAt(b, 3352), 0);
    EXPECT_EQ(IntAt(b, 3356), 0);
    EXPECT_EQ(FloatAt(b, 3360), n.SpinPurchase);
    EXPECT_EQ(IntAt(b, 3428), 8);
    EXPECT_EQ(IntAt(b, 3432), 1);  // playable, always written as 1
    EXPECT_EQ(IntAt(b, 3436), 1);
    EXPECT_EQ(FloatAt(b, 3440), 0.5f);
    EXPECT_EQ(IntAt(b, 3972), 1);
    EXPECT_EQ(FloatAt(b, 3980), 60.0f);
    EXPECT_EQ(IntAt(b, 4504), SurfaceFeatureGreen);
    EXPECT_EQ(IntAt(b, 4508), 2);
    EXPECT_EQ(IntAt(b, 4512), -1);
    EXPECT_EQ(FloatAt(b, 4516), n.Rolling);
    EXPECT_EQ(FloatAt(b, 4520), n.Softness);
    EXPECT_EQ(FloatAt(b, 4524), n.CompressionScalar);
    EXPECT_EQ(FloatAt(b, 4528), n.AngularCollisionScalar);
    // Soft and dry whole at the end, in the XML attribute order.
    const float softOrder[] = {s.KineticFriction,
                               s.CoR,
                               s.MinPower,
                               s.MaxPower,
                               s.SpinPurchase,
                               s.Rolling,
                               s.Softness,
                               s.CollisionScalar,
                               s.AngularCollisionScalar,
                               s.CompressionScalar};
    // Ten floats of four bytes take the soft variant from 4532 to 4572, where dry begins. The last
    // dry value, at 4572 + 9 * 4 = 4608, ends the 4612-byte record.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(FloatAt(b, 4532 + 4 * i), softOrder[i]) << i;
    EXPECT_EQ(FloatAt(b, 4572), d.KineticFriction);
    EXPECT_EQ(FloatAt(b, 4608), d.CompressionScalar);

    VZ_GolfTemplate back;
    ASSERT_TRUE(Read(back, "t.bin"));
    ExpectSameDescription(t, back);
    EXPECT_EQ(back.GetID(), t.GetID());
}

// Changes only the version and the playable flag of one current record, so any difference after
// reading comes from the upgrade rules. Versions 0 and 1 take soft and dry from the normal
// variant, and below version 3 a playable flag of 0 turns the feature into out of bounds.
TEST_F(GolfTemplateTest, OlderVersionsUpgrade)
{
    VZ_GolfTemplate t;
    Fill(t);
    t.SetFeature(SurfaceFeatureFairway);
    ASSERT_TRUE(Write(t, "v3.bin"));
    const std::vector<BYTE> v3 = GetBytes("v3.bin");

    struct Case {
        INT version;
        INT playable;
        bool variantsFromNormal;
        INT feature;
    };
    const Case cases[] = {
        {0, 1, true, SurfaceFeatureFairway},
        {1, 1, true, SurfaceFeatureFairway},  // distinct soft and dry on disk still become normal
        {1, 0, true, SurfaceFeatureOutOfBounds},
        {2, 1, false, SurfaceFeatureFairway},
        {2, 0, false, SurfaceFeatureOutOfBounds},
        {3, 0, false, SurfaceFeatureFairway},  // version 3 ignores the playable flag
    };
    for (const Case& c : cases) {
        std::vector<BYTE> b = v3;
        PutInt(b, 8, c.version);
        PutInt(b, 3432, c.playable);
        PutBytes("old.bin", b);
        VZ_GolfTemplate back;
        ASSERT_TRUE(Read(back, "old.bin")) << c.version;
        const SurfaceProperties& expectSoft = c.variantsFromNormal ? t.GetNormal() : t.GetSoft();
        const SurfaceProperties& expectDry = c.variantsFromNormal ? t.GetNormal() : t.GetDry();
        EXPECT_TRUE(SurfaceProperties::Equal(back.GetSoft(), expectSoft)) << c.version;
        EXPECT_TRUE(SurfaceProperties::Equal(back.GetDry(), expectDry)) << c.version;
        EXPECT_TRUE(SurfaceProperties::Equal(back.GetNormal(), t.GetNormal())) << c.version;
        EXPECT_EQ(back.GetFeature(), c.feature) << c.version << " playable " << c.playable;
    }
}

// A record may stop early, and the fields beyond its size then come from the library's default
// template, not from the values of a new template. Rolling therefore reads 0.7 and not 0.2. Soft
// gets 0.7 as well, so the missing fields have to be filled in before the version 0 rule copies
// normal to soft and dry.
TEST_F(GolfTemplateTest, ShortRecordKeepsTheLibraryDefaultInItsTail)
{
    VZ_GolfTemplate defaultTemplate;
    // Declared after defaultTemplate, so the library, which is given its address, is destroyed
    // first.
    VZ_GolfTemplateLibrary library;
    library.Initialise(&defaultTemplate, PathOf("Templates").c_str());
    // Changed after Initialise: the values found below show that the default is consulted as it
    // stands when the record is read.
    defaultTemplate.GetNormal().Rolling = 0.7f;
    defaultTemplate.SetLieText(u"Default lie");

    VZ_GolfTemplate t;
    Fill(t);
    ASSERT_TRUE(Write(t, "full.bin"));
    std::vector<BYTE> b = GetBytes("full.bin");
    b.resize(1732);  // identifier, name and the three paths only
    // The size field has to shrink with the bytes. Left at 4612 it would promise more than the
    // file holds, which BadRecordsAreRefusedAndChangeNothing expects to be refused.
    PutInt(b, 0, 1732);
    PutInt(b, 8, 0);
    PutBytes("short.bin", b);

    VZ_GolfTemplate back;
    ASSERT_TRUE(Read(back, "short.bin"));
    EXPECT_EQ(back.GetID(), t.GetID());
    EXPECT_EQ(std::u16string(back.GetName()), u"Green");
    EXPECT_EQ(std::u16string(back.GetTexturePath()), u"Green.png");
    EXPECT_EQ(back.GetNormal().Rolling, 0.7f);
    EXPECT_EQ(back.GetSoft().Rolling, 0.7f);  // version 0: soft and dry from normal
    EXPECT_EQ(std::u16string(back.GetLieText()), u"Default lie");
    EXPECT_EQ(back.GetHoleSplineType(), -1);
}

// Each case spoils one thing in an otherwise good record, so a refusal can be put down to that one
// check. A read that stored fields before it had finished checking would leave the record's
// identifier or name in the template.
TEST_F(GolfTemplateTest, BadRecordsAreRefusedAndChangeNothing)
{
    VZ_GolfTemplate source;
    Fill(source);
    ASSERT_TRUE(Write(source, "good.bin"));
    const std::vector<BYTE> good = GetBytes("good.bin");

    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases;
    auto patched = [&](const char* what, size_t offset, INT value) {
        cases.push_back({what, good});
        PutInt(cases.back().bytes, offset, value);
    };
    patched("version 4", 8, 4);
    patched("negative version", 8, -1);
    // 4613 is one byte more than a full record, and 15 ends inside the integer at offset 12,
    // before the header is complete.
    patched("size above 4612", 0, 4613);
    patched("size 0", 0, 0);
    patched("size inside the header", 0, 15);
    cases.push_back({"another tag", good});
    std::memcpy(cases.back().bytes.data() + 4, "TMPX", 4);
    cases.push_back({"payload cut short", std::vector<BYTE>(good.begin(), good.begin() + 3000)});
    cases.push_back({"header cut short", std::vector<BYTE>(good.begin(), good.begin() + 14)});
    cases.push_back({"empty stream", {}});

    for (const Case& c : cases) {
        PutBytes("bad.bin", c.bytes);
        VZ_GolfTemplate t;
        const VZ_UniqueID id = t.GetID();
        EXPECT_FALSE(Read(t, "bad.bin")) << c.what;
        EXPECT_EQ(t.GetID(), id) << c.what;
        EXPECT_EQ(std::u16string(t.GetName()), u"Default") << c.what;
        EXPECT_TRUE(SurfaceProperties::Equal(t.GetNormal(), SurfaceProperties())) << c.what;
    }
}

// Looks at the text as well as the template read back: an attribute renamed in both writer and
// reader would still round-trip, yet files saved earlier would no longer load fully.
TEST_F(GolfTemplateTest, XmlRoundTrip)
{
    VZ_GolfTemplate t;
    Fill(t);
    ASSERT_TRUE(t.SaveXML(u"Green"));
    const fs::path file = folder / "Templates" / "Golf" / "Green.XML";
    ASSERT_TRUE(fs::exists(file));
    const std::string text = GetText(file);
    EXPECT_NE(text.find("<?xml version=\"1.0\" ?>"), std::string::npos);
    EXPECT_NE(text.find("<Template Version=\"3\" Name=\"Green\" UID=\"" + std::string(t.GetID().ToString()) + "\""),
              std::string::npos);
    EXPECT_NE(text.find("<Texture Translucency=\"2\" Colour=\"-1\">Green.png</Texture>"), std::string::npos);
    EXPECT_NE(text.find("Rolling=\"2.046875\""), std::string::npos);
    EXPECT_NE(text.find("<HoleSpline Type=\"8\" Feature=\"3\""), std::string::npos);
    // The attribute order of the variants.
    const size_t kf = text.find("KineticFriction"), cor = text.find("CoR"), comp = text.find("CompressionScalar");
    EXPECT_TRUE(kf < cor && cor < comp);

    VZ_GolfTemplate back;
    ASSERT_TRUE(back.LoadXML(Platform::ToUtf16(file.string()).c_str()));
    ExpectSameDescription(t, back);
    EXPECT_EQ(back.GetID(), t.GetID());
    EXPECT_TRUE(back.IsLoaded());
}

// A surface painted in its colour alone keeps no texture through its file: an empty element
// reads as an empty text, not as the text the template held before.
TEST_F(GolfTemplateTest, XmlColourOnlyTemplateKeepsNoTexture)
{
    VZ_GolfTemplate t;
    Fill(t);
    t.SetTexturePath(u"");
    // The top bit is set, so as a signed 32-bit integer the colour is negative: 0xFF2040E0 less
    // 2^32 is -14663456, the form the file holds.
    t.Colour = static_cast<INT>(0xFF2040E0u);
    ASSERT_TRUE(t.SaveXML(u"Painted"));
    const fs::path file = folder / "Templates" / "Golf" / "Painted.XML";
    EXPECT_NE(GetText(file).find("<Texture Translucency=\"2\" Colour=\"-14663456\""), std::string::npos);

    VZ_GolfTemplate back;  // a new template starts on the default grass
    ASSERT_NE(std::u16string(back.GetTexturePath()), u"");
    ASSERT_TRUE(back.LoadXML(Platform::ToUtf16(file.string()).c_str()));
    EXPECT_EQ(std::u16string(back.GetTexturePath()), u"");
    EXPECT_EQ(back.Colour, t.Colour);
    ExpectSameDescription(t, back);
}

// What a missing value does depends on its kind. In an element that is present, a missing integer
// attribute reads 0 and a missing float keeps what the template held; an absent element leaves its
// fields alone. The root element's name does not matter.
TEST_F(GolfTemplateTest, XmlVersionRulesAndMissingValues)
{
    // No Version: version 0, so the soft and dry elements are ignored and Playable counts.
    PutText("old.xml", "<Anything Name=\"Old\">"
                       "<Texture>Old.png</Texture>"
                       "<SurfaceProperties CoR=\"0.25\" Rolling=\"0.125\"/>"
                       "<SurfacePropertiesSoft CoR=\"0.75\"/>"
                       "<HoleSpline Type=\"5\" Feature=\"2\" Playable=\"0\"/>"
                       "</Anything>");
    VZ_GolfTemplate t;
    t.Colour = 0x12345678;
    ASSERT_TRUE(t.LoadXML(PathOf("old.xml").c_str()));
    EXPECT_EQ(std::u16string(t.GetName()), u"Old");
    EXPECT_EQ(t.Colour, 0);  // a present element's missing integer attribute reads 0
    EXPECT_EQ(t.GetNormal().CoR, 0.25f);
    EXPECT_EQ(t.GetNormal().KineticFriction, 0.5f);  // missing floats keep their value
    EXPECT_TRUE(SurfaceProperties::Equal(t.GetSoft(), t.GetNormal()));
    EXPECT_TRUE(SurfaceProperties::Equal(t.GetDry(), t.GetNormal()));
    EXPECT_EQ(t.GetHoleSplineType(), 5);
    EXPECT_EQ(t.GetFeature(), SurfaceFeatureOutOfBounds);

    // Version 3 ignores Playable; version 2 reads soft and dry.
    PutText("v3.xml",
            "<T Version=\"3\"><SurfacePropertiesDry CoR=\"0.75\"/><HoleSpline Feature=\"2\" Playable=\"0\"/></T>");
    VZ_GolfTemplate v3;
    ASSERT_TRUE(v3.LoadXML(PathOf("v3.xml").c_str()));
    EXPECT_EQ(v3.GetFeature(), SurfaceFeatureFairway);
    EXPECT_EQ(v3.GetDry().CoR, 0.75f);
    // The HoleSpline element is there without a Type, which gives 0 and not the -1 of a new
    // template.
    EXPECT_EQ(v3.GetHoleSplineType(), 0);
    EXPECT_EQ(std::u16string(v3.GetName()), u"Default");
    EXPECT_EQ(v3.Colour, -1);  // no Texture element: Colour untouched
}

// Both stored forms can carry a NaN, so both are read here. Only the bad value is replaced; its
// neighbours keep what was stored.
TEST_F(GolfTemplateTest, NonFiniteSurfaceValuesTakeTheirDefaults)
{
    // A ball meeting a NaN restitution gets no push from the ground and falls through it.
    PutText("nan.xml", "<T Version=\"3\"><SurfaceProperties CoR=\"nan\" Rolling=\"inf\" Softness=\"0.5\"/></T>");
    VZ_GolfTemplate x;
    ASSERT_TRUE(x.LoadXML(PathOf("nan.xml").c_str()));
    const SurfaceProperties defaults;
    // A NaN compares unequal even to itself, so this check would fail if one were let through.
    EXPECT_EQ(x.GetNormal().CoR, defaults.CoR);
    EXPECT_EQ(x.GetNormal().Rolling, defaults.Rolling);
    EXPECT_EQ(x.GetNormal().Softness, 0.5f);

    VZ_GolfTemplate t;
    Fill(t);
    ASSERT_TRUE(Write(t, "nan.bin"));
    std::vector<BYTE> b = GetBytes("nan.bin");
    const float nan = std::nanf("");
    std::memcpy(b.data() + 3336, &nan, 4);  // the normal variant's restitution
    PutBytes("nan.bin", b);
    VZ_GolfTemplate r;
    ASSERT_TRUE(Read(r, "nan.bin"));
    EXPECT_EQ(r.GetNormal().CoR, defaults.CoR);
    EXPECT_EQ(r.GetNormal().KineticFriction, t.GetNormal().KineticFriction);
}

TEST_F(GolfTemplateTest, UnreadableXmlLeavesTheTemplateUnchanged)
{
    // The name and texture come before the text breaks off without the root's closing tag, so a
    // reader that stored values while still parsing would be caught.
    PutText("broken.xml", "<Template Version=\"3\" Name=\"Broken\"><Texture>x</Texture>");
    PutText("nothing.xml", "<?xml version=\"1.0\" ?>");
    // The length is given because the first byte is zero: built from the pointer alone, the string
    // would end there and the file would be empty.
    PutText("binary.xml", std::string("\x00\x01\x02<<<>>>", 9));
    for (const char* name : {"broken.xml", "nothing.xml", "binary.xml", "missing.xml"}) {
        VZ_GolfTemplate t;
        const VZ_UniqueID id = t.GetID();
        EXPECT_FALSE(t.LoadXML(PathOf(name).c_str())) << name;
        EXPECT_EQ(std::u16string(t.GetName()), u"Default") << name;
        EXPECT_EQ(std::u16string(t.GetTexturePath()), u"Default Grass.tga") << name;
        EXPECT_EQ(t.GetID(), id) << name;
        EXPECT_FALSE(t.IsLoaded()) << name;
    }
}

// SaveXML uses only what follows the last slash or backslash, and refuses a name that leaves no
// usable file name.
TEST_F(GolfTemplateTest, SaveXmlNamesStayInsideTheTemplatesFolder)
{
    VZ_GolfTemplate t;
    EXPECT_TRUE(t.SaveXML(u"..\\..\\Escape"));
    EXPECT_TRUE(fs::exists(folder / "Templates" / "Golf" / "Escape.XML"));
    EXPECT_TRUE(t.SaveXML(u"sub/dir/Other"));
    EXPECT_TRUE(fs::exists(folder / "Templates" / "Golf" / "Other.XML"));
    for (const WCHAR* bad : {u"", u"..", u"Folder\\", u"C:"}) EXPECT_FALSE(t.SaveXML(bad));
    size_t files = 0;
    // Two levels up from Templates/Golf is this folder, so a file that got out that way would be
    // counted, as would one left behind by a refused name. A regular file adds 1 and a folder 0.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);
}

TEST_F(GolfTemplateTest, TemplatesEqualComparesTheSurfaceOnly)
{
    VZ_GolfTemplate a, b;
    Fill(a);
    Fill(b);
    b.SetName(u"Other name");
    EXPECT_TRUE(VZ_GolfTemplate::TemplatesEqual(a, b));  // names and identifiers differ
    b.SetLieText(u"GREEN");
    EXPECT_TRUE(VZ_GolfTemplate::TemplatesEqual(a, b));

    a.SetHazardMarkers(false, 0.5f, 0.0625f, 6.0f, u"Stake.png");
    b.SetHazardMarkers(false, 0.9f, 0.0625f, 6.0f, u"Stake.png");
    EXPECT_TRUE(VZ_GolfTemplate::TemplatesEqual(a, b));  // off: values do not count
    a.SetHazardMarkers(true, 0.5f, 0.0625f, 6.0f, u"Stake.png");
    b.SetHazardMarkers(true, 0.9f, 0.0625f, 6.0f, u"Stake.png");
    EXPECT_FALSE(VZ_GolfTemplate::TemplatesEqual(a, b));

    VZ_GolfTemplate c, d;
    // Soft and normal still match, so the result shows that dry is compared too.
    d.GetDry().Rolling = 0.21f;
    EXPECT_FALSE(VZ_GolfTemplate::TemplatesEqual(c, d));
}

// The active variant is a pointer to one of the template's own three, and while it is null the
// getters read normal. Condition 0 selects soft and 2 selects dry; a number without a variant,
// such as 7, gives normal.
TEST_F(GolfTemplateTest, ActiveVariantAndCounts)
{
    VZ_GolfTemplate t;
    Fill(t);
    EXPECT_EQ(t.GetKineticFriction(), t.GetNormal().KineticFriction);  // none active
    t.SelectCondition(0);
    EXPECT_EQ(t.GetKineticFriction(), t.GetSoft().KineticFriction);
    t.SelectCondition(2);
    EXPECT_EQ(&t.GetActiveProperties(), &t.GetDry());
    t.SelectCondition(7);
    EXPECT_EQ(&t.GetActiveProperties(), &t.GetNormal());

    // Assign copies everything, but the active variant stays the target's own.
    t.SelectCondition(0);
    t.AddRef();
    {
        VZ_GolfTemplate copy;
        VZ_GolfTemplate::Assign(copy, t);
        EXPECT_EQ(copy.GetID(), t.GetID());
        EXPECT_EQ(copy.GetRefCount(), 1);
        // The choice is carried over but aimed at the copy's own soft variant. A pointer copied as
        // it stands would lead into t and dangle once t was gone.
        EXPECT_EQ(copy.GetActive(), &copy.GetSoft());
        ExpectSameDescription(copy, t);
    }
    // CopyFrom leaves identifier, count and active variant alone.
    VZ_GolfTemplate other;
    other.CopyFrom(t);
    EXPECT_NE(other.GetID(), t.GetID());
    EXPECT_EQ(other.GetRefCount(), 0);
    EXPECT_EQ(other.GetActive(), nullptr);
    EXPECT_TRUE(VZ_GolfTemplate::TemplatesEqual(other, t));

    other.Release();  // count already 0: nothing happens
    EXPECT_EQ(other.GetRefCount(), 0);
    t.Release();
    EXPECT_EQ(t.GetRefCount(), 0);
}
