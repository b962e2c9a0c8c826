/*
 * Checks the particle template through real files in a scratch folder: its defaults, the byte
 * layout of its record, refused and short records, XML loading, copying and reference counts. The
 * record tests write a good file with the template itself, then inspect or alter its bytes and
 * read the result back. Distinct word patterns make a misplaced word visible. The XML tests put
 * literal text into files and compare the loaded parameters with what was there before.
 */
#include "features/VZ_ParticleSystemTemplate.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/VZ_FileTestSupport.h"
#include "platform/VZPlatformText.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder that exists before the body runs and is removed with its
// contents afterwards. The helpers take bare file names and resolve them inside that folder, so
// they work only between SetUp and TearDown.
class ParticleTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = FileTest::ScratchPath("vzpstm");
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::u16string PathOf(const char* name) const { return Platform::ToUtf16((folder / name).string()); }

    void PutBytes(const char* name, const std::vector<BYTE>& bytes) const
    {
        FileTest::WriteBytes(folder / name, bytes);
    }
    void PutText(const char* name, const std::string& text) const
    {
        PutBytes(name, std::vector<BYTE>(text.begin(), text.end()));
    }
    std::vector<BYTE> GetBytes(const char* name) const { return FileTest::ReadBytes(folder / name); }

    bool Write(VZ_ParticleSystemTemplate& t, const char* name) const
    {
        return FileTest::WriteChunkFile(t, PathOf(name));
    }
    bool Read(VZ_ParticleSystemTemplate& t, const char* name) const { return FileTest::ReadChunkFile(t, PathOf(name)); }

    fs::path folder;
};

DWORD WordAt(const std::vector<BYTE>& bytes, size_t offset)
{
    DWORD w;
    // Copying bytes avoids alignment trouble at odd offsets. The offset is not checked, so the
    // caller must know that four bytes are there.
    std::memcpy(&w, bytes.data() + offset, 4);
    return w;
}

void PutWord(std::vector<BYTE>& bytes, size_t offset, DWORD w)
{
    std::memcpy(bytes.data() + offset, &w, 4);
}

// Every word given a distinct pattern, so a word stored in the wrong slot shows.
void MarkWords(VZ_ParticleSystemTemplate& t)
{
    DWORD words[42];
    // Word 16, for example, becomes 0x51000010. The copy below overwrites floats and integers
    // alike, as the values matter only as bit patterns.
    for (int i = 0; i < 42; ++i) words[i] = 0x51000000u + static_cast<DWORD>(i);
    std::memcpy(&t.GetParams(), words, sizeof words);
}

bool SameParams(const ParticleSystemParams& a, const ParticleSystemParams& b)
{
    // Compares bits, not numbers, so the marked patterns must survive exactly and 0.0 differs from
    // -0.0.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST_F(ParticleTemplateTest, DefaultsAreTheTemplateDefaults)
{
    VZ_ParticleSystemTemplate t;
    EXPECT_EQ(std::u16string(t.GetName()), u"Default");
    EXPECT_EQ(std::u16string(t.GetTexturePath()), u"");
    EXPECT_FALSE(t.GetID().IsNull());
    const ParticleSystemParams& p = t.GetParams();
    EXPECT_EQ(p.DeathSize[0], 10.0f);
    EXPECT_EQ(p.MaxParticles, 1000);
    EXPECT_EQ(p.CreationRate, 0.1f);
    EXPECT_EQ(p.Regenerate, 1);
    EXPECT_EQ(p.MinHeight, -1e30f);
    EXPECT_EQ(p.MaxHeight, 1e30f);
    EXPECT_EQ(p.GravityScalar, 1.0f);
    // Word 32 is an integer, so its pattern is the number itself; word 41 is a float and must be
    // compared as bits.
    EXPECT_EQ(t.GetWord(32), 1000u);
    EXPECT_EQ(t.GetWord(41), std::bit_cast<DWORD>(1.0f));
    EXPECT_EQ(t.Colour, -1);
}

TEST_F(ParticleTemplateTest, PstmStoresFadeAlphaBehindTheOtherWords)
{
    VZ_ParticleSystemTemplate t;
    t.SetName(u"Spray");
    t.SetTexturePath(u"ALPHAPTCL.PNG");
    MarkWords(t);
    ASSERT_TRUE(Write(t, "pstm.bin"));

    const std::vector<BYTE> b = GetBytes("pstm.bin");
    // Stops the test on a wrong size, since the reads below go up to byte 859 unchecked.
    ASSERT_EQ(b.size(), 860u);
    EXPECT_EQ(WordAt(b, 0), 860u);
    EXPECT_EQ(std::memcmp(b.data() + 4, "PSTM", 4), 0);
    EXPECT_EQ(WordAt(b, 8), 1u);
    EXPECT_EQ(WordAt(b, 12), WordAt(b, 16));  // header copy of the first payload word
    BYTE id[28];
    t.GetID().ToBytes(id);
    EXPECT_EQ(std::memcmp(b.data() + 16, id, 28), 0);
    // Characters are two bytes with the low byte first, so the first byte of each text field is
    // its first letter.
    EXPECT_EQ(b[44], 'S');
    EXPECT_EQ(b[172], 'A');
    for (int i = 0; i < 16; ++i) EXPECT_EQ(WordAt(b, 692 + 4 * i), 0x51000000u + i) << i;
    // Word 18 is expected at byte 756 and word 41 at 756 + 4 * 23 = 848, directly before word 16
    // at 852.
    for (int i = 18; i < 42; ++i) EXPECT_EQ(WordAt(b, 756 + 4 * (i - 18)), 0x51000000u + i) << i;
    EXPECT_EQ(WordAt(b, 852), 0x51000000u + 16);
    EXPECT_EQ(WordAt(b, 856), 0x51000000u + 17);

    // The new template starts with an identifier of its own, so equality below proves that the
    // stored one was taken over.
    VZ_ParticleSystemTemplate back;
    ASSERT_TRUE(Read(back, "pstm.bin"));
    EXPECT_EQ(back.GetID(), t.GetID());
    EXPECT_EQ(std::u16string(back.GetName()), u"Spray");
    EXPECT_EQ(std::u16string(back.GetTexturePath()), u"ALPHAPTCL.PNG");
    EXPECT_TRUE(SameParams(back.GetParams(), t.GetParams()));
}

TEST_F(ParticleTemplateTest, RefusedRecordsLeaveTheTemplateUnchanged)
{
    VZ_ParticleSystemTemplate source;
    MarkWords(source);
    ASSERT_TRUE(Write(source, "good.bin"));
    const std::vector<BYTE> good = GetBytes("good.bin");

    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    // Each case copies the good record and spoils one thing, so a refusal can be traced to that
    // change.
    std::vector<Case> cases;
    cases.push_back({"version 2", good});
    PutWord(cases.back().bytes, 8, 2);
    cases.push_back({"size above 860", good});
    // One byte above the largest size the record allows.
    PutWord(cases.back().bytes, 0, 861);
    cases.push_back({"another tag", good});
    std::memcpy(cases.back().bytes.data() + 4, "TMPL", 4);
    cases.push_back({"size below the header", good});
    // The header alone takes 16 bytes, so a size of 12 cannot hold it.
    PutWord(cases.back().bytes, 0, 12);
    // Byte 500 lies inside the texture path (172 to 691), while the header still announces 860
    // bytes.
    cases.push_back({"cut short", std::vector<BYTE>(good.begin(), good.begin() + 500)});
    cases.push_back({"header only half there", std::vector<BYTE>(good.begin(), good.begin() + 10)});

    for (const Case& c : cases) {
        PutBytes("bad.bin", c.bytes);
        VZ_ParticleSystemTemplate t;
        // Differs from "Default", the name the reader puts into its local record, so a name copied
        // too early would show.
        t.SetName(u"Mine");
        const ParticleSystemParams before = t.GetParams();
        const VZ_UniqueID id = t.GetID();
        EXPECT_FALSE(Read(t, "bad.bin")) << c.what;
        EXPECT_EQ(std::u16string(t.GetName()), u"Mine") << c.what;
        EXPECT_EQ(t.GetID(), id) << c.what;
        EXPECT_TRUE(SameParams(t.GetParams(), before)) << c.what;
    }
}

TEST_F(ParticleTemplateTest, ShorterOlderRecordKeepsDefaultsInItsTail)
{
    VZ_ParticleSystemTemplate source;
    MarkWords(source);
    ASSERT_TRUE(Write(source, "full.bin"));
    std::vector<BYTE> b = GetBytes("full.bin");
    // Parameter words 0 to 15 end at 692 + 64 = 756, which cuts off words 18 to 41 and also 16 and
    // 17 stored behind them.
    b.resize(756);  // up to word 15
    // The size field must agree with the shortened file, or the record would count as cut short;
    // version 0 marks it as older than the current 1.
    PutWord(b, 0, 756);
    PutWord(b, 8, 0);
    PutBytes("short.bin", b);

    VZ_ParticleSystemTemplate t;
    MarkWords(t);  // the template's own values must not leak into the tail either
    ASSERT_TRUE(Read(t, "short.bin"));
    EXPECT_EQ(t.GetWord(0), 0x51000000u);
    EXPECT_EQ(t.GetWord(15), 0x51000000u + 15);
    const ParticleSystemParams defaults = VZ_ParticleSystemTemplate::DefaultParams();
    // The three values checked are words 32, 16 and 41, covering both the long block and the pair
    // stored at the end.
    EXPECT_EQ(t.GetParams().MaxParticles, defaults.MaxParticles);
    EXPECT_EQ(t.GetParams().FadeAlpha[0], defaults.FadeAlpha[0]);
    EXPECT_EQ(t.GetParams().GravityScalar, defaults.GravityScalar);
}

TEST_F(ParticleTemplateTest, LoadXmlReadsRangesSwitchesAndOriginType)
{
    PutText("spray.xml",
            "<?xml version=\"1.0\" ?>\n"
            "<ParticleSystem Version=\"1\" Name=\"Spray\" UID=\"5-6-7-{01234567-89AB-CDEF-0123-456789ABCDEF}\">\n"
            "  <Texture>ALPHAPTCL.PNG</Texture>\n"
            "  <InitSpeed>2.5,4</InitSpeed>\n"
            "  <BirthSize>3</BirthSize>\n"
            "  <DeathSize>fast</DeathSize>\n"
            "  <LifeExpectancy>1.5 ,2</LifeExpectancy>\n"
            "  <MaxParticles>250</MaxParticles>\n"
            "  <WindScalar>0.25</WindScalar>\n"
            "  <CreationRate>none</CreationRate>\n"
            "  <Regenerate>Yes</Regenerate>\n"
            "  <CreateAllAtInit>maybe</CreateAllAtInit>\n"
            "  <OriginType>Origin plane</OriginType>\n"
            "  <ParticleType>Whatever</ParticleType>\n"
            "</ParticleSystem>\n");
    VZ_ParticleSystemTemplate t;
    // The default is already 1, so it is cleared first; otherwise "Yes" could be ignored without
    // the test noticing.
    t.GetParams().Regenerate = 0;
    ASSERT_TRUE(t.LoadXML(PathOf("spray.xml").c_str()));
    const ParticleSystemParams& p = t.GetParams();
    EXPECT_EQ(std::u16string(t.GetName()), u"Spray");
    EXPECT_STREQ(t.GetID().ToString(), "5-6-7-{01234567-89AB-CDEF-0123-456789ABCDEF}");
    EXPECT_EQ(std::u16string(t.GetTexturePath()), u"ALPHAPTCL.PNG");
    EXPECT_EQ(p.InitSpeed[0], 2.5f);
    EXPECT_EQ(p.InitSpeed[1], 4.0f);
    EXPECT_EQ(p.BirthSize[0], 3.0f);
    EXPECT_EQ(p.BirthSize[1], 3.0f);
    EXPECT_EQ(p.DeathSize[0], 10.0f);      // unparsable: unchanged
    EXPECT_EQ(p.LifeExpectancy[0], 1.5f);  // "%f,%f" stops at the blank: one value for both
    EXPECT_EQ(p.LifeExpectancy[1], 1.5f);
    EXPECT_EQ(p.MaxParticles, 250);
    EXPECT_EQ(p.WindScalar, 0.25f);
    // The text "none" holds no number, so the default rate stays.
    EXPECT_EQ(p.CreationRate, 0.1f);
    EXPECT_EQ(p.Regenerate, 1);
    // "maybe" matches none of the accepted switch words, so the default 0 stays.
    EXPECT_EQ(p.CreateAllAtInit, 0);
    EXPECT_EQ(p.OriginType, 1);
    EXPECT_TRUE(t.IsLoaded());

    // Without "OriginType" word 34 becomes 0 even when it was set.
    PutText("plain.xml", "<P Name=\"Plain\"><Regenerate>FALSE</Regenerate></P>");
    // The same template is loaded again on purpose: both words were 1 after the first file, so the
    // zeros below must come from this load.
    ASSERT_TRUE(t.LoadXML(PathOf("plain.xml").c_str()));
    EXPECT_EQ(t.GetParams().OriginType, 0);
    EXPECT_EQ(t.GetParams().Regenerate, 0);
}

TEST_F(ParticleTemplateTest, UnreadableXmlChangesNothing)
{
    // The closing tag of the root is left out, so the document does not parse, and the InitSpeed
    // inside it must not reach the template.
    PutText("broken.xml", "<P Name=\"X\"><InitSpeed>2</InitSpeed>");
    PutText("empty.xml", "");
    VZ_ParticleSystemTemplate t;
    const ParticleSystemParams before = t.GetParams();
    EXPECT_FALSE(t.LoadXML(PathOf("broken.xml").c_str()));
    EXPECT_FALSE(t.LoadXML(PathOf("empty.xml").c_str()));
    EXPECT_FALSE(t.LoadXML(PathOf("missing.xml").c_str()));
    EXPECT_TRUE(SameParams(t.GetParams(), before));
    EXPECT_EQ(std::u16string(t.GetName()), u"Default");
    // The loaded mark is set only at the end of a successful XML load.
    EXPECT_FALSE(t.IsLoaded());
    EXPECT_FALSE(t.SaveXML(u"Anything"));  // particle templates are not written as XML
}

TEST_F(ParticleTemplateTest, CopyAndCounts)
{
    VZ_ParticleSystemTemplate a, b;
    a.SetName(u"Smoke");
    a.SetTexturePath(u"Smoke.png");
    // Translucency and Colour belong to the base and are not among the 42 words, so they test the
    // CopyBase half of the copy, as MarkWords tests the other half.
    a.Translucency = 3;
    a.Colour = 0x11223344;
    MarkWords(a);
    b.CopyFrom(a);
    EXPECT_EQ(std::u16string(b.GetName()), u"Smoke");
    EXPECT_TRUE(VZ_BaseTemplate::BaseEqual(a, b));
    EXPECT_TRUE(SameParams(a.GetParams(), b.GetParams()));
    EXPECT_NE(a.GetID(), b.GetID());  // the identifier is not copied

    b.SetTexturePath(u"SMOKE.PNG");
    EXPECT_TRUE(VZ_BaseTemplate::BaseEqual(a, b));  // paths ignore the case of A to Z
    // A different file name, not just different case, must make the bases unequal.
    b.SetTexturePath(u"smoke2.png");
    EXPECT_FALSE(VZ_BaseTemplate::BaseEqual(a, b));

    EXPECT_EQ(a.GetRefCount(), 0);
    a.Release();  // already 0: nothing
    EXPECT_EQ(a.GetRefCount(), 0);
    // The count goes to 1, then 2, and the single Release brings it back to 1, short of the step
    // that frees resources.
    a.AddRef();
    a.AddRef();
    a.Release();
    EXPECT_EQ(a.GetRefCount(), 1);
}
