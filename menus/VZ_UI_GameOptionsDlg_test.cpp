// The game options page: the flags the allowed list gives, the tile size, the stored language,
// OK with a language that loads and one that does not, the field of view.
#include "menus/VZ_UI_GameOptionsDlg.h"

#include <gtest/gtest.h>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Language.h"
#include "menus/VZ_MenusTestSupport.h"
#include "platform/VZPlatformResources.h"
#include "render/VZ_FontTable.h"
#include "render/VZ_RenderingText.h"
#include "ui/widgets/VZ_UI_Button.h"
#include "ui/widgets/VZ_UI_TickItemButton.h"

namespace VZR {
namespace {

// A language container (VZ_FileContainer.h) holding the English section of the given one under
// each of the identifiers.
std::vector<BYTE> EnglishAs(const BYTE* data, DWORD size, const std::vector<DWORD>& ids)
{
    // Reads four bytes, lowest first. An offset past the end gives 0, and a size of 0 is below 12,
    // so the walk below stops instead of looping.
    auto word = [&](DWORD at) {
        return at + 4 <= size
                   ? static_cast<DWORD>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 | data[at + 3] << 24)
                   : 0u;
    };
    // The first 16 bytes are the header and must exist in data. Byte 4 takes the number of
    // sections, and the first section goes right behind the header, at offset 16.
    std::vector<BYTE> out(data, data + 16);
    out[4] = static_cast<BYTE>(ids.size());
    out[12] = 16;
    // A section has its identifier at offset 4 and its whole size at 8; adding that size leads to
    // the next one. The walk reads data, since the header in out is already changed.
    for (DWORD at = word(12); at + 12 <= size && word(at + 8) >= 12; at += word(at + 8)) {
        if (word(at + 4) != VZ_Language::GetLanguageSectionId(0)) continue;
        for (DWORD id : ids) {
            const size_t start = out.size();
            // The whole section is copied and then its four identifier bytes are overwritten,
            // lowest first, so the texts stay English under each identifier.
            out.insert(out.end(), data + at, data + at + word(at + 8));
            for (int b = 0; b < 4; ++b) out[start + 4 + static_cast<size_t>(b)] = static_cast<BYTE>(id >> (8 * b));
        }
        break;
    }
    return out;
}

// Registers both tables again, made of the program's English under the identifiers.
void RegisterLanguages(std::vector<BYTE> (&tables)[2], const std::vector<DWORD>& ids)
{
    const DWORD resources[2] = {kEditorLanguageResource, kGameLanguageResource};
    for (int t = 0; t < 2; ++t) {
        Platform::ResourceBytes bytes;
        ASSERT_TRUE(Platform::FindResourceBytes(nullptr, kLanguageResourceType, resources[t], bytes));
        std::vector<BYTE> made = EnglishAs(bytes.data, bytes.size, ids);
        // The bytes go into the caller's vector before they are registered, so the pointer handed
        // over belongs to storage that outlives this function.
        tables[t].swap(made);
        Platform::RegisterResource(kLanguageResourceType, resources[t], tables[t].data(),
                                   static_cast<DWORD>(tables[t].size()));
    }
}

class GameOptionsTest : public MenusTest::MenusFixture {
protected:
    void SetUp() override { SetUpMenus(); }
};

TEST_F(GameOptionsTest, AllowedListGivesTheFlags)
{
    if (real == nullptr) return;
    // Height is 0.8 of the width, so a flag capped at 0.08 is 0.1 wide, as in the rows for one and
    // three flags. Eight flags stay under the cap: slot 0.093125, width about 0.0838, height about
    // 0.067.
    const struct {
        std::vector<int> allowed;
        int languageOnly;
        size_t flags;
        float tileW, tileH;  // fractions of the screen
    } cases[] = {
        {{}, 1, 1, 0.1f, 0.08f},
        {{}, 0, 1, 0.1f, 0.08f},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 0, 8, 0.9f * (0.8f - 0.055f) / 8.0f, 0.8f * 0.9f * (0.8f - 0.055f) / 8.0f},
        {{0, 2, 5}, 1, 3, 0.9f * (0.55f - 0.055f) / 3.0f * 0.08f / (0.8f * 0.9f * (0.55f - 0.055f) / 3.0f), 0.08f},
    };
    for (const auto& c : cases) {
        VZ_UI_GameOptionsDlg dialog(c.languageOnly, c.allowed, host.VGetInterfaceFolder(), &host);
        ASSERT_EQ(dialog.GetFlags().size(), c.flags);
        const VZ_UI_TickItemButton& first = *dialog.GetFlags()[0];
        EXPECT_NEAR(first.w, c.tileW * ScreenW(), 0.01f);
        EXPECT_NEAR(first.h, c.tileH * ScreenH(), 0.01f);
        EXPECT_EQ(dialog.GetCancelButton()->IsVisible(), c.languageOnly == 0);
        EXPECT_NEAR(dialog.h, (c.languageOnly != 0 ? 0.175f : 0.35f) * ScreenH(), 0.5f);
    }
}

TEST_F(GameOptionsTest, StoredLanguageNotAllowedOpensAtTheFirst)
{
    if (real == nullptr) return;
    ASSERT_TRUE(WriteLanguageIndex(6));
    // The stored 6 is not in this list, so 0 is ticked. With {0, 6} the answer is 6, the language
    // index, although its flag is the second one.
    VZ_UI_GameOptionsDlg notAllowed(0, {0, 1, 2}, host.VGetInterfaceFolder(), &host);
    EXPECT_EQ(notAllowed.GetChosenLanguage(), 0);
    VZ_UI_GameOptionsDlg allowed(0, {0, 6}, host.VGetInterfaceFolder(), &host);
    EXPECT_EQ(allowed.GetChosenLanguage(), 6);
}

// Index 5 is table position 12: with its tables present it is stored and selected and the
// fonts are rebuilt; without them nothing is stored and the texts stay.
TEST_F(GameOptionsTest, OkStoresAndSelectsALanguageThatLoads)
{
    if (real == nullptr) return;
    EXPECT_EQ(VZ_UI_GameOptionsDlg::LanguagePosition(5), 12);
    EXPECT_EQ(VZ_UI_GameOptionsDlg::LanguagePosition(9), 0);
    // Declared outside the blocks so that the registered bytes are still there while the dialogs
    // load a language.
    std::vector<BYTE> englishOnly[2], both[2];
    RegisterLanguages(englishOnly, {VZ_Language::GetLanguageSectionId(0)});
    {
        // Flags follow the order of the allowed list, so setting the tick bound to the second flag
        // chooses index 5.
        VZ_UI_GameOptionsDlg dialog(1, {0, 5}, host.VGetInterfaceFolder(), &host);
        *dialog.GetFlags()[0]->bound = 0;
        *dialog.GetFlags()[1]->bound = 1;
        GetUIManager().Push(&dialog);
        dialog.VOnOk();
        // With nothing stored, 8 is read back, one past the last index.
        EXPECT_EQ(ReadLanguageIndex(), 8u) << "a language without tables is not stored";
        EXPECT_EQ(GetLanguage().GetCurrentLanguage(), 0) << "the texts stay";
        EXPECT_EQ(std::u16string(GetUIString(120)), u"Cancel");
    }
    // The section for position 12 is a copy of the English one, so the new tables answer "Cancel"
    // too; the switch itself shows in GetCurrentLanguage.
    RegisterLanguages(both, {VZ_Language::GetLanguageSectionId(0), VZ_Language::GetLanguageSectionId(12)});
    {
        VZ_UI_GameOptionsDlg dialog(1, {0, 5}, host.VGetInterfaceFolder(), &host);
        *dialog.GetFlags()[0]->bound = 0;
        *dialog.GetFlags()[1]->bound = 1;
        GetUIManager().Push(&dialog);
        // VOnOk makes fonts only when the table already counts as built, so CreateFonts has to run
        // before OK.
        VZ_Rendering::GetFontTable().CreateFonts(u"");
        dialog.VOnOk();
        EXPECT_EQ(ReadLanguageIndex(), 5u);
        EXPECT_EQ(GetLanguage().GetCurrentLanguage(), 12);
        EXPECT_EQ(std::u16string(GetUIString(120)), u"Cancel") << "the texts come from the new tables";
        EXPECT_TRUE(VZ_Rendering::GetFontTable().IsBuilt()) << "the fonts are made again";
        EXPECT_EQ(dialog.ok, 1);
    }
    // GetLanguage hands out a shared object, so position 12 would otherwise stay selected after
    // this test.
    GetLanguage().SelectLanguage(0);
}

TEST_F(GameOptionsTest, FullFormStoresUnitsAndFieldOfView)
{
    if (real == nullptr) return;
    VZ_GameOptions& options = GetGameOptions();
    options.m_fFieldOfView = 60.0f * 3.14159265f / 180.0f;
    options.m_iUnits = 0;
    // With an empty list English is the only flag, which is why OK stores 0.
    VZ_UI_GameOptionsDlg dialog(0, {}, host.VGetInterfaceFolder(), &host);
    EXPECT_NEAR(dialog.GetFieldOfView().value, 60.0f, 1e-3f);
    dialog.GetFieldOfView().value = 90.0f;
    // Both ticks are set by hand; if the first stayed 1, VOnOk would store units 0.
    dialog.GetUnitsTicks()[0] = 0;
    dialog.GetUnitsTicks()[1] = 1;
    GetUIManager().Push(&dialog);
    dialog.VOnOk();
    EXPECT_EQ(options.m_iUnits, 1);
    EXPECT_FLOAT_EQ(host.cameraFieldOfView, 1.5707964f);
    EXPECT_EQ(ReadLanguageIndex(), 0u) << "English stored";
    EXPECT_TRUE(GetUIManager().GetModalStack().empty());
}

}  // namespace
}  // namespace VZR
