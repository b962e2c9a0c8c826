// Test support of the HUD's dialogs (tests only): the interface fixture with the game's own
// English texts (both tables read from the source tree), and a round of named golfers.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/VZ_Language.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/setup/VZ_GameModeDataVariants.h"
#include "ui/VZ_UITestSupport.h"

namespace VZR::HUDDialogTest {

// The language file's texts by identifier from first (first .. first + count - 1).
inline std::vector<std::u16string> ReadTexts(const std::string& file, int first, int count)
{
    std::vector<std::u16string> texts(static_cast<size_t>(count));
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const int id = std::atoi(line.substr(0, tab).c_str()) - first;
        if (id >= 0 && id < count) texts[static_cast<size_t>(id)] = Platform::ToUtf16(line.substr(tab + 1));
    }
    return texts;
}

class Fixture : public UITest::UIFixture {
protected:
    void SetUpDialogs()
    {
        SetUpUI({1024, 768, true, true});
        if (real == nullptr) return;
        const std::string root = VZ_SOURCE_ROOT;
        m_game = UITest::LanguageContainer(
            VZ_LanguageTable::Build(1000000, ReadTexts(root + "/data/lang/game/ENGLISH.txt", 1000000, 1400), 1, 2));
        m_editor = UITest::LanguageContainer(
            VZ_LanguageTable::Build(0, ReadTexts(root + "/data/lang/editor/ENGLISH.txt", 0, 420), 3, 4));
        Platform::UnregisterResource(kLanguageResourceType, kGameLanguageResource);
        Platform::UnregisterResource(kLanguageResourceType, kEditorLanguageResource);
        Platform::RegisterResource(kLanguageResourceType, kGameLanguageResource, m_game.data(),
                                   static_cast<DWORD>(m_game.size()));
        Platform::RegisterResource(kLanguageResourceType, kEditorLanguageResource, m_editor.data(),
                                   static_cast<DWORD>(m_editor.size()));
        std::vector<int> allowed;
        ASSERT_TRUE(LoadLanguageSettings(allowed));
    }

    // A computer golfer (no player file) of the round.
    VZ_Golfer* AddGolfer(const WCHAR* name, int strokeScore)
    {
        auto g = std::make_unique<VZ_Golfer>(VZ_Golfer::kTypeComputer);
        g->SetName(name);
        g->LocalID = static_cast<int>(round.Players.size()) + 1;
        g->StrokePlayScore = strokeScore;
        g->ParRelativeScore = strokeScore;
        VZ_Golfer* p = g.get();
        round.AddGolfer(std::move(g));
        return p;
    }

    VZ_TarvennData round;

private:
    std::vector<BYTE> m_game, m_editor;
};

}  // namespace VZR::HUDDialogTest
