/*
 * Checks the settings record from three sides: its default bytes, its way through the registry,
 * and the calls it makes on a target. The fixture gives each test a fresh scratch folder and
 * resets the shared record to defaults, since that record lives as long as the process. Stored
 * data is either handed straight to TakeStoredGameOptions or written with Store and read back
 * through LoadGameOptions. RecordingTarget stands in for the subsystems and notes the order of
 * calls and some of the values handed over.
 */
#include "foundation/VZ_GameOptions.h"

#include <gtest/gtest.h>

#include <limits>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/IVZ_GameOptionsTarget.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZTestFolders.h"
#include "platform/d3d9/VZD3D9Constants.h"
#include "platform/d3d9/VZD3D9Records.h"

using namespace VZR;
using Platform::RegistryKey;
using Platform::RegistryResult;
using Platform::RegistryRoot;

namespace {

// Spelled out again because the implementation keeps its own constant private. Changing one
// without the other makes the tests that store a record and then load it fail.
constexpr const WCHAR* kUserKey = u"Software\\Tarvenn Games\\Zorvik 2010";

// The remaining fields are zero; the level functions under test look at these two versions and
// nothing else.
D3DCAPS9 Caps(int vertexMajor, int pixelMajor)
{
    D3DCAPS9 caps{};
    caps.VertexShaderVersion = D3DVS_VERSION(vertexMajor, 0);
    caps.PixelShaderVersion = D3DPS_VERSION(pixelMajor, 0);
    return caps;
}

// Builds a record without touching the shared one. Size and version must be set before the call
// because SetDefaults reads them and puts them back. Null caps give shader level 0.
VZ_GameOptions Defaults(const D3DCAPS9* caps = nullptr)
{
    VZ_GameOptions record;
    std::memset(&record, 0, sizeof record);
    record.m_iSize = VZ_GameOptions::kSize;
    record.m_iVersion = VZ_GameOptions::kVersion;
    record.SetDefaults(caps);
    return record;
}

// Reads by byte offset instead of by member name, so a field that moves in the struct is noticed.
// The memcpy avoids reading through a pointer of the wrong type.
template <class T> T At(const VZ_GameOptions& record, size_t offset)
{
    T value;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&record) + offset, sizeof value);
    return value;
}

// A raw comparison works because the struct has no padding. It is stricter than comparing members:
// reserved fields count, and floats must match bit for bit.
bool SameBytes(const VZ_GameOptions& a, const VZ_GameOptions& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Records what the options hand over, in order.
class RecordingTarget : public IVZ_GameOptionsTarget {
public:
    int iShaderModelInEffect = -1;  // -1: accept the option
    std::vector<std::string> calls;
    float fDrawDistance = 0, fReflection = 0, fTreeLod = 0, fFieldOfView = 0;
    // -1 is no valid result, so a value still at -1 shows that the call was never made.
    int iShadowMaps = -1, iTreeDetail = -1;

    int VSetShaderModel(int iLevel) override
    {
        calls.push_back("shader");
        // A value of 0 or more plays a target that settles on a level other than the one asked
        // for, which lets a test see which of the two the shadow map count follows.
        return iShaderModelInEffect < 0 ? iLevel : iShaderModelInEffect;
    }
    void VSetGrassDrawDistance(float) override { calls.push_back("grass"); }
    void VSetDrawDistance(float f) override { calls.push_back("draw"), fDrawDistance = f; }
    void VSetReflectionDrawDistance(float f) override { calls.push_back("reflection"), fReflection = f; }
    void VSetTreeLodDistance(float f) override { calls.push_back("treelod"), fTreeLod = f; }
    void VSetShadowMapCount(int i) override { calls.push_back("shadows"), iShadowMaps = i; }
    void VSetMusicVolume(float) override { calls.push_back("music"); }
    void VSetSoundVolume(float) override { calls.push_back("sound"); }
    void VSet3DSound(bool) override { calls.push_back("3d"); }
    void VSetMouseSensitivity(float) override { calls.push_back("mouse"); }
    void VSetMaxTextureSize(int) override { calls.push_back("texture"); }
    void VSetTreeDetailLevel(int i) override { calls.push_back("treedetail"), iTreeDetail = i; }
    void VReloadEffects() override { calls.push_back("reload"); }
    void VSetHeightLayerDetail(float) override { calls.push_back("height"); }
    void VSetCameraFieldOfView(float f) override { calls.push_back("fov"), fFieldOfView = f; }
};

class GameOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<VZR::TestSupport::ScopedTempFolder>("vz-options");
        // A failed assertion here keeps the test body from running without its own folder.
        ASSERT_TRUE(m_scratch->IsMade());
        m_folder = m_scratch->Path();
        // The final 1 replaces a value already set in the environment. It must be set before the
        // test first uses the registry.
        setenv("VZ_CONFIG_DIR", m_folder.c_str(), 1);
        GetGameOptions() = Defaults();
    }
    void TearDown() override
    {
        // The variable goes before the folder, so it never names a folder that has been given up.
        unsetenv("VZ_CONFIG_DIR");
        m_scratch.reset();
    }

    // Returns void because the ASSERT macros need it. A failure in here leaves this function but
    // not the calling test, which goes on with nothing stored.
    static void Store(DWORD type, const void* data, DWORD size)
    {
        RegistryKey key;
        ASSERT_TRUE(key.Create(RegistryRoot::CurrentUser, kUserKey));
        ASSERT_EQ(key.SetValue(u"Game Options", type, data, size), RegistryResult::Ok);
    }

    std::unique_ptr<VZR::TestSupport::ScopedTempFolder> m_scratch;
    std::string m_folder;
};

TEST_F(GameOptionsTest, DefaultsFollowTheStoredLayout)
{
    const VZ_GameOptions record = Defaults();
    EXPECT_EQ(At<INT>(record, 0), 7504);
    EXPECT_EQ(At<INT>(record, 4), 8);
    // The last of the ten text flags: 5208 + 36 = 5244.
    EXPECT_EQ(At<INT>(record, 5208 + 4 * 9), 1);
    const WORD walkKeys[7] = {17, 31, 30, 32, 57, 42, 20};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(At<WORD>(record, 5248 + 2 * i), walkKeys[i]);
    EXPECT_EQ(At<INT>(record, 5268), 2);
    // Third value of the pattern that starts at 5796, two floats in; 5816 below is its sixth and
    // last.
    EXPECT_EQ(At<FLOAT>(record, 5804), 300.0f);
    EXPECT_EQ(At<FLOAT>(record, 5816), 50.0f);
    // The tenth and last element, which shows that the fill reaches the end of the array.
    EXPECT_EQ(At<FLOAT>(record, 5824 + 36), 0.1f);
    EXPECT_EQ(At<INT>(record, 5932), 4);
    EXPECT_EQ(At<FLOAT>(record, 5940), 0.5f);
    EXPECT_EQ(At<INT>(record, 5972), 500);
    // Fourth value of the second pattern: 6576 + 12.
    EXPECT_EQ(At<FLOAT>(record, 6588), 300.0f);
    EXPECT_EQ(At<INT>(record, 7168), 512);
    EXPECT_EQ(At<FLOAT>(record, 7192), 0.375f);
    EXPECT_EQ(At<INT>(record, 7204), 2);
    EXPECT_EQ(At<INT>(record, 7368), 1);
    EXPECT_EQ(At<FLOAT>(record, 7388), 1.4f);
    EXPECT_EQ(At<FLOAT>(record, 7408), 2.4384f);
    EXPECT_EQ(At<FLOAT>(record, 7428), 1.0471976f);
    EXPECT_EQ(At<INT>(record, 7500), 1);
    // Bindings: Esc, F6, F7, F8 ... the left mouse button for "Start Swing", V last.
    EXPECT_EQ(At<INT>(record, 7216), 1);
    EXPECT_EQ(At<INT>(record, 7216 + 4 * 3), 66);
    EXPECT_EQ(At<INT>(record, 7216 + 4 * 17), 0x100FF);
    EXPECT_EQ(At<INT>(record, 7216 + 4 * 19), 47);
    // Action 20 is the first with no default key; zero stands for unbound.
    EXPECT_EQ(At<INT>(record, 7216 + 4 * 20), 0);
    // Without a device: shader model 0, no bloom or depth of field.
    EXPECT_EQ(record.m_iShaderModel, 0);
    EXPECT_EQ(record.m_iBloom, 0);
    // The same defaults with a device at 3.0 for both shader kinds, which is level 2.
    const D3DCAPS9 sm3 = Caps(3, 3);
    const VZ_GameOptions withDevice = Defaults(&sm3);
    EXPECT_EQ(withDevice.m_iShaderModel, 2);
    EXPECT_EQ(withDevice.m_iBloom, 1);
    EXPECT_EQ(withDevice.m_iDepthOfField, 1);
}

// Every default of the stored record against fixed bytes: the table lists each field that is not
// zero (offset, value, repeat count); every other byte of the 7504 must be zero.
TEST_F(GameOptionsTest, EveryDefaultMatchesTheFixedBytes)
{
    struct Field {
        size_t offset;
        enum Kind { kInt, kWord, kFloat } kind;
        // A double holds the integers of the table exactly, so one column serves the three kinds;
        // the value is narrowed to the field's type when the expected bytes are built.
        double value;
        int count;
    };
    constexpr Field::Kind I = Field::kInt, W = Field::kWord, F = Field::kFloat;
    const Field table[] = {
        {0, I, 7504, 1},    {4, I, 8, 1},         {5208, I, 1, 10},       // size, version, text flags
        {5248, W, 17, 1},   {5250, W, 31, 1},     {5252, W, 30, 1},       // W, S, A
        {5254, W, 32, 1},   {5256, W, 57, 1},     {5258, W, 42, 1},       // D, Space, Left Shift
        {5260, W, 20, 1},   {5268, I, 2, 1},                              // T, walking speed
        {5804, F, 300, 2},  {5816, F, 50, 1},     {5820, I, 1, 1},        // pattern, crowd sounds
        {5824, F, 0.1, 10}, {5864, F, 50, 10},    {5932, I, 4, 1},        // ball camera
        {5936, F, 1, 1},    {5940, F, 0.5, 1},    {5944, I, 1, 1},        // volumes, 3D sound
        {5948, F, 1, 1},    {5964, F, 1, 1},      {5972, I, 500, 1},      // mouse
        {5980, I, 1, 1},    {6584, F, 300, 2},    {6596, F, 50, 1},       // second pattern
        {7140, I, 1, 1},    {7148, F, 0.25, 2},   {7160, F, 0.25, 1},     // shadows, tree LOD, draw
        {7164, F, 0.5, 1},  {7168, I, 512, 1},    {7172, I, 1, 1},        // terrain, texture, blending
        {7176, I, 1, 1},    {7192, F, 0.375, 1},  {7204, I, 2, 1},        // tree detail, reflections
        {7216, I, 1, 1},    {7220, I, 64, 1},     {7224, I, 65, 1},       // Esc, F6, F7
        {7228, I, 66, 1},   {7232, I, 19, 1},     {7236, I, 42, 1},       // F8, R, Left Shift
        {7240, I, 203, 1},  {7244, I, 205, 1},    {7248, I, 16, 1},       // Left, Right, Q
        {7252, I, 30, 1},   {7256, I, 200, 1},    {7260, I, 208, 1},      // A, Up, Down
        {7264, I, 34, 1},   {7268, I, 33, 1},     {7272, I, 20, 1},       // G, F, T
        {7276, I, 46, 1},   {7280, I, 57, 1},     {7284, I, 0x100FF, 1},  // C, Space, left button
        {7288, I, 31, 1},   {7292, I, 47, 1},     {7368, I, 1, 1},        // S, V, ball trail
        {7380, I, 4, 1},    {7388, F, 1.4, 1},    {7392, F, 0.6, 1},      // contrast, brightness
        {7396, I, 1, 1},    {7408, F, 2.4384, 1}, {7424, F, 1, 1},       {7428, F, 1.0471976, 1},
        {7432, F, 1, 1},    {7436, I, 1, 1},  // field of view
        {7440, F, 1, 1},    {7452, I, 2, 1},      {7456, I, 1, 3},       {7472, I, 1, 1},
        {7480, F, 1, 1},    {7488, I, 1, 1},      {7496, I, 1, 2},
    };
    // Starting from zero is what makes the table complete: a default missing from it shows up as a
    // difference against a zero.
    std::vector<BYTE> expected(VZ_GameOptions::kSize, 0);
    for (const Field& field : table)
        for (int i = 0; i < field.count; ++i) {
            // Repeats step by the field's width, 2 bytes for a WORD and 4 otherwise. The entry at
            // 5824 with count 10 thus fills 5824 to 5863.
            BYTE* at = expected.data() + field.offset + static_cast<size_t>(i) * (field.kind == W ? 2 : 4);
            if (field.kind == I) {
                const INT v = static_cast<INT>(field.value);
                std::memcpy(at, &v, sizeof v);
            } else if (field.kind == W) {
                const WORD v = static_cast<WORD>(field.value);
                std::memcpy(at, &v, sizeof v);
            } else {
                const FLOAT v = static_cast<FLOAT>(field.value);
                std::memcpy(at, &v, sizeof v);
            }
        }
    const VZ_GameOptions record = Defaults();
    const BYTE* actual = reinterpret_cast<const BYTE*>(&record);
    // Steps of 4 bytes cover the record evenly, 1876 in all, and name the place of a mismatch. Two
    // WORD keys share one step, so a failure at 5248 may lie in either of the first two walking
    // keys.
    for (size_t offset = 0; offset < expected.size(); offset += 4)
        EXPECT_EQ(std::memcmp(actual + offset, expected.data() + offset, 4), 0)
            << "bytes at " << offset << " differ from the fixed default";
    // A device with shader model 3 turns bloom and depth of field on and nothing else.
    const D3DCAPS9 sm3 = Caps(3, 3);
    VZ_GameOptions withDevice = Defaults(&sm3);
    EXPECT_EQ(withDevice.m_iShaderModel, 2);
    EXPECT_EQ(withDevice.m_iBloom, 1);
    EXPECT_EQ(withDevice.m_iDepthOfField, 1);
    // With the three fields that depend on the device set back to 0, the rest must equal the
    // record made without a device.
    withDevice.m_iShaderModel = withDevice.m_iBloom = withDevice.m_iDepthOfField = 0;
    EXPECT_TRUE(SameBytes(withDevice, record));
}

TEST_F(GameOptionsTest, RecordRoundTripsThroughTheRegistry)
{
    VZ_GameOptions& options = GetGameOptions();
    options.m_iUnits = 1;
    options.m_fSoundVolume = 0.3f;
    // Mouse buttons are stored as values beyond the one-byte key codes, as with 0x100FF for the
    // left one, so they test that the full width of a binding survives.
    options.m_xKeyBindings.m_aiKeys[kActionRecordFlyby] = VZ_KeyBindings::kRightMouseButton;
    options.m_xKeyBindings.m_aiKeys[kActionChat] = VZ_KeyBindings::kMiddleMouseButton;
    // sizeof counts the terminator too: 8 units of 2 bytes, 16 bytes in all.
    std::memcpy(options.m_szDefaultPlayer, u"Ann.PLR", sizeof u"Ann.PLR");
    const VZ_GameOptions saved = options;
    ASSERT_EQ(SaveGameOptions(), RegistryResult::Ok);

    RegistryKey key;
    ASSERT_TRUE(key.Open(RegistryRoot::CurrentUser, kUserKey));
    DWORD type = 0, size = 0;
    // Passing no buffer asks for type and size alone.
    ASSERT_EQ(key.QueryValue(u"Game Options", &type, nullptr, &size), RegistryResult::Ok);
    EXPECT_EQ(type, Platform::REG_BINARY);
    EXPECT_EQ(size, 7504u);

    // Wipes the changes from memory, so the values compared below can come only from the registry.
    options = Defaults();
    // Null caps leave the shader level alone, and the stored values lie within their ranges, so
    // loading must change nothing.
    EXPECT_TRUE(LoadGameOptions(nullptr, nullptr));
    EXPECT_TRUE(SameBytes(GetGameOptions(), saved));
}

TEST_F(GameOptionsTest, OtherVersionsAndBadSizesKeepTheDefaults)
{
    VZ_GameOptions record = Defaults();
    // Differs from the default, so a refused record that was copied anyway would show in the
    // comparison.
    record.m_iUnits = 1;
    std::vector<BYTE> bytes(reinterpret_cast<BYTE*>(&record), reinterpret_cast<BYTE*>(&record) + sizeof record);
    // Writes the header into a full-size copy first and then cuts or pads it to the length, so
    // even the 6-byte case is built without writing past the end. Padding is zero.
    auto withHeader = [&](INT size, INT version, size_t length) {
        std::vector<BYTE> out = bytes;
        std::memcpy(out.data(), &size, 4);
        std::memcpy(out.data() + 4, &version, 4);
        out.resize(length, 0);
        return out;
    };
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // The first six entries each break one rule: version, stored size under 8, negative size
    // (4294967295 if taken as unsigned), stored size above the bytes read, data under 8 bytes, and
    // data over 7504. The last has valid bytes under a wrong type.
    const Case cases[] = {
        {"version 7", Platform::REG_BINARY, withHeader(7504, 7, 7504)},
        {"size below the header", Platform::REG_BINARY, withHeader(4, 8, 7504)},
        {"negative size", Platform::REG_BINARY, withHeader(-1, 8, 7504)},
        {"size above the bytes read", Platform::REG_BINARY, withHeader(7504, 8, 100)},
        {"shorter than the header", Platform::REG_BINARY, withHeader(6, 8, 6)},
        {"longer than the record", Platform::REG_BINARY, withHeader(7504, 8, 8000)},
        {"not binary", Platform::REG_SZ, withHeader(7504, 8, 7504)},
    };
    const VZ_GameOptions defaults = Defaults();
    for (const Case& c : cases) {
        VZ_GameOptions target = defaults;
        // Each case runs twice, here directly on the bytes and below through the registry. A
        // refusal must leave the target as it was.
        EXPECT_FALSE(TakeStoredGameOptions(c.data.data(), static_cast<DWORD>(c.data.size()), c.type, target)) << c.name;
        EXPECT_TRUE(SameBytes(target, defaults)) << c.name;

        Store(c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
        // Makes the live record differ from the defaults, so the comparison after the load proves
        // that LoadGameOptions resets it even when it returns false.
        GetGameOptions().m_iUnits = 1;
        EXPECT_FALSE(LoadGameOptions(nullptr, nullptr)) << c.name;
        EXPECT_TRUE(SameBytes(GetGameOptions(), defaults)) << c.name;
    }
}

TEST_F(GameOptionsTest, ShortVersion8RecordIsMergedOverTheDefaults)
{
    VZ_GameOptions stored = Defaults();
    // The size field and the number of bytes stored agree, as they must: a size above the bytes
    // read is refused.
    stored.m_iSize = 7000;
    stored.m_iUnits = 1;                                 // offset 5908: inside the 7000 bytes
    stored.m_fContrast = 2.5f;                           // offset 7388: beyond them
    stored.m_xKeyBindings.m_aiKeys[kActionAimLeft] = 0;  // beyond them too
    Store(Platform::REG_BINARY, &stored, 7000);

    EXPECT_TRUE(LoadGameOptions(nullptr, nullptr));
    const VZ_GameOptions& options = GetGameOptions();
    // The stored 7000 must not remain, because the merged record is complete.
    EXPECT_EQ(options.m_iSize, 7504);
    EXPECT_EQ(options.m_iVersion, 8);
    EXPECT_EQ(options.m_iUnits, 1);
    // The 2.5 set above was never stored, so the default shows through.
    EXPECT_EQ(options.m_fContrast, 1.4f);
    EXPECT_EQ(options.m_xKeyBindings.m_aiKeys[kActionAimLeft], 203);
}

TEST_F(GameOptionsTest, StoredTextsAreCutToTheirFields)
{
    VZ_GameOptions stored = Defaults();
    // Fills the field to its last unit and leaves no terminator.
    for (WCHAR& c : stored.m_szDefaultPlayer) c = u'A';
    for (WCHAR& c : stored.m_aszReservedText[9]) c = u'B';
    VZ_GameOptions target = Defaults();
    ASSERT_TRUE(
        TakeStoredGameOptions(reinterpret_cast<const BYTE*>(&stored), sizeof stored, Platform::REG_BINARY, target));
    // Unit 258 is the last that may hold text; unit 259 is overwritten with the terminator.
    EXPECT_EQ(target.m_szDefaultPlayer[VZ_GameOptions::kTextLength - 2], u'A');
    EXPECT_EQ(target.m_szDefaultPlayer[VZ_GameOptions::kTextLength - 1], 0);
    EXPECT_EQ(target.m_aszReservedText[9][VZ_GameOptions::kTextLength - 1], 0);
}

TEST_F(GameOptionsTest, StoredValuesOutOfRangeAreHeldToIt)
{
    VZ_GameOptions stored = Defaults();
    stored.m_fTreeLod = std::numeric_limits<float>::quiet_NaN();
    // Not finite, so it is expected to fall back on the earlier value and not to become the upper
    // limit 1.
    stored.m_fObjectDrawDistance = std::numeric_limits<float>::infinity();
    // Huge but finite, so it is clamped to 1.
    stored.m_fGrassDrawDistance = 3e29f;
    stored.m_fMusicVolume = -2.0f;
    stored.m_fFieldOfView = 100.0f;
    stored.m_iTreeDetail = std::numeric_limits<int>::max();
    stored.m_iShadows = -5;
    // Its contents before the call are the fallback for values that are not finite, which is why
    // the defaults are expected for the first two fields.
    VZ_GameOptions target = Defaults();
    ASSERT_TRUE(
        TakeStoredGameOptions(reinterpret_cast<const BYTE*>(&stored), sizeof stored, Platform::REG_BINARY, target));
    const VZ_GameOptions defaults = Defaults();
    EXPECT_EQ(target.m_fTreeLod, defaults.m_fTreeLod);
    EXPECT_EQ(target.m_fObjectDrawDistance, defaults.m_fObjectDrawDistance);
    EXPECT_EQ(target.m_fGrassDrawDistance, 1.0f);
    EXPECT_EQ(target.m_fMusicVolume, 0.0f);
    EXPECT_FLOAT_EQ(target.m_fFieldOfView, 1.5707964f);
    EXPECT_EQ(target.m_iTreeDetail, 2);
    EXPECT_EQ(target.m_iShadows, 0);
}

TEST_F(GameOptionsTest, UnboundKeysGetTheirDefaultsWhenApplied)
{
    VZ_GameOptions stored = Defaults();
    stored.m_xKeyBindings.m_aiKeys[kActionToggleGrid] = 0;
    stored.m_xKeyBindings.m_aiKeys[kActionStartSwing] = 0;
    // Already bound, so filling must leave it alone.
    stored.m_xKeyBindings.m_aiKeys[kActionChat] = 0x300FF;
    Store(Platform::REG_BINARY, &stored, sizeof stored);
    ASSERT_TRUE(LoadGameOptions(nullptr, nullptr));
    const VZ_KeyBindings& bindings = GetGameOptions().m_xKeyBindings;
    EXPECT_EQ(bindings.m_aiKeys[kActionToggleGrid], 34);
    EXPECT_EQ(bindings.m_aiKeys[kActionStartSwing], 0x100FF);
    EXPECT_EQ(bindings.m_aiKeys[kActionChat], 0x300FF);
    // Has no default key, so it stays unbound after filling.
    EXPECT_EQ(bindings.m_aiKeys[25], 0);
}

TEST_F(GameOptionsTest, DeviceLimitsLowerTheShaderModel)
{
    struct Case {
        int stored, vertex, pixel, expected;
        bool bloomKept;
    };
    // The second and third cases show that one weak shader kind is enough to lower the level. In
    // the fourth, level 2 falls to 1 and then to 0 in one call. The last shows that a capable
    // device does not raise a stored 0, and that bloom and depth of field are still switched off.
    const Case cases[] = {
        {2, 3, 3, 2, true}, {2, 2, 3, 1, true},  {2, 3, 2, 1, true},  {2, 1, 1, 0, false},
        {1, 2, 2, 1, true}, {1, 2, 1, 0, false}, {0, 3, 3, 0, false},
    };
    for (const Case& c : cases) {
        VZ_GameOptions record = Defaults();
        record.m_iShaderModel = c.stored;
        // Set by hand because Defaults without caps leaves both at 0, where switching them off
        // would not show.
        record.m_iBloom = record.m_iDepthOfField = 1;
        const D3DCAPS9 caps = Caps(c.vertex, c.pixel);
        record.LimitToDeviceCaps(&caps);
        EXPECT_EQ(record.m_iShaderModel, c.expected) << c.stored << " " << c.vertex << c.pixel;
        EXPECT_EQ(record.m_iBloom == 1, c.bloomKept);
        EXPECT_EQ(record.m_iDepthOfField == 1, c.bloomKept);
    }
    VZ_GameOptions record = Defaults();
    record.m_iShaderModel = 2;
    record.LimitToDeviceCaps(nullptr);
    EXPECT_EQ(record.m_iShaderModel, 2);
}

TEST_F(GameOptionsTest, ApplyHandsOverInOrder)
{
    VZ_GameOptions& options = GetGameOptions();
    options.m_fObjectDrawDistance = 0.5f;
    options.m_fReflectionDrawDistance = 1.0f;
    options.m_fTreeLod = 0.25f;
    options.m_iShadows = 3;
    options.m_iShaderModel = 2;
    options.m_iTreeDetail = 2;
    RecordingTarget target;
    // The record asks for 2 and the target answers 1.
    target.iShaderModelInEffect = 1;  // the effects settle on a lower level
    ApplyGameOptions(&target);
    const std::vector<std::string> order = {"shader",  "grass",      "draw",   "reflection", "treelod",
                                            "shadows", "music",      "sound",  "3d",         "mouse",
                                            "texture", "treedetail", "reload", "height",     "fov"};
    // The whole sequence is compared, so an added, dropped or moved call fails here.
    EXPECT_EQ(target.calls, order);
    // 300 + 2200 * 0.5.
    EXPECT_FLOAT_EQ(target.fDrawDistance, 1400.0f);
    EXPECT_FLOAT_EQ(target.fReflection, 500.0f);
    // 100 + 400 * 0.25.
    EXPECT_FLOAT_EQ(target.fTreeLod, 200.0f);
    // The record's own level 2 would have given 3.
    EXPECT_EQ(target.iShadowMaps, 2);  // option 3 at level 1
    EXPECT_EQ(target.iTreeDetail, 3);
    EXPECT_FLOAT_EQ(target.fFieldOfView, 1.0471976f);

    struct Shadow {
        int option, level, maps;
    };
    // Covers shadows off, level 0 with options 1 and 3, and option 3 at both higher levels, where
    // the count differs.
    for (const Shadow& s : {Shadow{0, 2, 0}, Shadow{1, 0, 0}, Shadow{1, 1, 1}, Shadow{2, 2, 2}, Shadow{3, 1, 2},
                            Shadow{3, 2, 3}, Shadow{3, 0, 0}})
        EXPECT_EQ(GetShadowMapCount(s.option, s.level), s.maps) << s.option << " " << s.level;
}

TEST_F(GameOptionsTest, VolumeOptionsReapplyBothLevels)
{
    RecordingTarget target;
    SetMusicVolumeOption(0.2f, &target);
    EXPECT_EQ(GetGameOptions().m_fMusicVolume, 0.2f);
    // The changed level goes first, then the other, then 3D sound. The extra parentheses keep the
    // commas of the list from splitting the macro's arguments.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"music", "sound", "3d"}));
    target.calls.clear();
    SetSoundVolumeOption(0.7f, &target);
    EXPECT_EQ(GetGameOptions().m_fSoundVolume, 0.7f);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"sound", "music", "3d"}));
}

TEST_F(GameOptionsTest, LanguageIndexIs8WithoutAStoredNumber)
{
    EXPECT_EQ(ReadLanguageIndex(), 8u);
    RegistryKey key;
    ASSERT_TRUE(key.Create(RegistryRoot::CurrentUser, kUserKey));
    // Two bytes that would read as 5 if the type and length were ignored; the result must still be
    // 8.
    const BYTE notANumber[2] = {5, 0};
    ASSERT_EQ(key.SetBinary(u"Lang", notANumber, sizeof notANumber), RegistryResult::Ok);
    EXPECT_EQ(ReadLanguageIndex(), 8u);
    // Replaces the binary value under the same name with a proper number.
    ASSERT_EQ(key.SetDword(u"Lang", 5), RegistryResult::Ok);
    EXPECT_EQ(ReadLanguageIndex(), 5u);
}

}  // namespace
