// Test support of the hole and course dialogs (test binaries only): the shipped language
// files of both tables registered, and a scripted stand-in for the user's answers.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "courseeditor/holes/VZ_EditorHoleCommands.h"
#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "ui/VZ_UITestSupport.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_NumberRequester.h"

namespace VZR::HoleTest {
// Both shipped language files ("id<TAB>text"), registered as the program's tables.
struct ShippedTexts {
    // Members rather than locals, so the bytes handed to RegisterResource stay in place as long as
    // this object lives.
    std::vector<BYTE> m_xGame, m_xEditor;

    // Returns uCount texts indexed by id minus iBase. Ids the file lacks stay empty strings, and a
    // file that cannot be opened gives a table of empty strings, not an error.
    static std::vector<std::u16string> Read(const char* pszFile, int iBase, size_t uCount)
    {
        std::vector<std::u16string> xTexts(uCount);
        std::ifstream xIn(std::string(VZ_SOURCE_ROOT) + "/data/lang/" + pszFile);
        std::string sLine;
        while (std::getline(xIn, sLine)) {
            const size_t uTab = sLine.find('\t');
            // Blank lines, lines starting with # and lines without a tab carry no text. Only the
            // first tab splits, so later tabs belong to the text.
            if (sLine.empty() || sLine[0] == '#' || uTab == std::string::npos) continue;
            // With base 1000000, id 1000005 lands in slot 5; ids below the base or past the table
            // are dropped. A repeated id keeps its last text.
            const long iId = std::atol(sLine.substr(0, uTab).c_str()) - iBase;
            if (iId >= 0 && static_cast<size_t>(iId) < uCount)
                xTexts[static_cast<size_t>(iId)] = Platform::ToUtf16(sLine.substr(uTab + 1));
        }
        return xTexts;
    }
    void Register()
    {
        m_xGame =
            UITest::LanguageContainer(VZ_LanguageTable::Build(1000000, Read("game/ENGLISH.txt", 1000000, 1400), 1, 2));
        m_xEditor = UITest::LanguageContainer(VZ_LanguageTable::Build(0, Read("editor/ENGLISH.txt", 0, 420), 3, 4));
        // Each fixture brings its own ShippedTexts, so what an earlier test registered is removed
        // before the new bytes go in.
        Platform::UnregisterResource(kLanguageResourceType, kGameLanguageResource);
        Platform::UnregisterResource(kLanguageResourceType, kEditorLanguageResource);
        Platform::RegisterResource(kLanguageResourceType, kGameLanguageResource, m_xGame.data(),
                                   static_cast<DWORD>(m_xGame.size()));
        Platform::RegisterResource(kLanguageResourceType, kEditorLanguageResource, m_xEditor.data(),
                                   static_cast<DWORD>(m_xEditor.size()));
        // The same number pairs as given to Build above; change them together.
        GetLanguage().SetBuildStamp(VZ_Language::kGameTable, 1, 2);
        GetLanguage().SetBuildStamp(VZ_Language::kEditorTable, 3, 4);
        std::vector<int> xAllowed;
        // A failed ASSERT leaves only this function, so the caller's SetUp carries on after it.
        ASSERT_TRUE(LoadLanguageSettings(xAllowed));
    }
};

// Answers from queues; every question is recorded.
struct ScriptedAsk : IVZ_EditorHoleAsk {
    // Taken from the front, one per question. Assigning a new ScriptedAsk clears these and the
    // records together.
    std::deque<int> xHoles, xChoices, xPinResults, xFlagResults;
    std::vector<int> xHolePresets;
    std::vector<std::u16string> xErrors;
    std::vector<std::vector<std::pair<std::u16string, int>>> xChoiceLists;

    // An empty queue gives 0, which the hole chooser and the pin and flag dialogs use as Cancel. A
    // test therefore ends a loop of questions simply by running out of answers.
    static int Next(std::deque<int>& x)
    {
        if (x.empty()) return 0;
        const int i = x.front();
        x.pop_front();
        return i;
    }
    int ChooseHole(VZ_Course2&, int, int iCurrent) override
    {
        // Recorded before answering, so a cancelled question counts too.
        xHolePresets.push_back(iCurrent);
        return Next(xHoles);
    }
    void ShowError(const WCHAR* pszText) override { xErrors.emplace_back(pszText); }
    int ChooseOne(int, const std::vector<std::pair<std::u16string, int>>& xList, int) override
    {
        xChoiceLists.push_back(xList);
        // Runs out with -1 instead of 0, so that a test can still script 0 as a choice.
        return xChoices.empty() ? -1 : Next(xChoices);
    }
    int EditPin(VZ_Hole&) override { return Next(xPinResults); }
    int EditFlag(VZ_Hole&) override { return Next(xFlagResults); }
    // Each number answer: the values shown live in turn, then OK with the last (NaN: Cancel).
    std::deque<std::vector<float>> xNumbers;
    std::vector<float> xNumberStarts;
    // Plays one scripted list: each number is stored in fValue and passed to fnLive, as if the
    // user were dragging. For {5, NaN} the caller sees 5 live, then false, with fValue still at 5.
    bool AskNumber(int, float, float, int, float& fValue, const std::function<void(float)>& fnLive) override
    {
        // Must come before the loop, which overwrites the starting value.
        xNumberStarts.push_back(fValue);
        if (xNumbers.empty()) return false;
        // An empty list means OK with the starting value unchanged, while an empty queue means
        // Cancel.
        const std::vector<float> xShown = xNumbers.front();
        xNumbers.pop_front();
        bool bOk = true;
        for (float f : xShown) {
            // Only NaN differs from itself.
            if (f != f) {
                bOk = false;
                break;
            }
            fValue = f;
            if (fnLive) fnLive(f);
        }
        return bOk;
    }
    // A described requester is answered like AskNumber; its description is kept.
    std::vector<VZ_UI_NumberRequesterDesc> xRequests;
    // Shares the xNumbers queue and the xNumberStarts record with AskNumber, so the order of
    // answers spans both kinds of question. The callback passed on is empty, so nothing is
    // reported live.
    bool RequestNumber(const VZ_UI_NumberRequesterDesc& xDesc, float& fValue) override
    {
        xRequests.push_back(xDesc);
        return AskNumber(xDesc.titleId, xDesc.minimum, xDesc.maximum, static_cast<int>(xDesc.dialogStyle), fValue, {});
    }
    // Each picture answer in turn (empty: Cancel), with the names it started at.
    std::deque<std::u16string> xPictures;
    std::vector<std::u16string> xPictureStarts;
    std::u16string ChoosePicture(const WCHAR* pszCurrent) override
    {
        // A null name is recorded as an empty one, since a string cannot be built from null.
        xPictureStarts.emplace_back(pszCurrent ? pszCurrent : u"");
        if (xPictures.empty()) return {};
        std::u16string sName = xPictures.front();
        xPictures.pop_front();
        return sName;
    }
    // Addresses only: they tell which path was passed and should not be followed once that path is
    // gone.
    std::vector<VZ_FlyByPath*> xEditedPaths, xPreviewedPaths;
    void EditFlyByCamera(VZ_FlyByPath& xPath) override { xEditedPaths.push_back(&xPath); }
    void PreviewFlyBy(VZ_FlyByPath& xPath) override { xPreviewedPaths.push_back(&xPath); }
};

// The game's look with the shipped texts; Shoot saves a dialog over the backdrop for eyes.
class DialogFixture : public UITest::UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::Options xOptions;
        xOptions.gameLook = true;
        SetUpUI(xOptions);
        if (real == nullptr) GTEST_SKIP() << "no headless device";
        m_xTexts.Register();
    }
    // The dialog stays the caller's, so it is taken off the manager again before returning. EXPECT
    // rather than ASSERT lets that removal happen even when the picture could not be saved.
    void Shoot(VZ_UI_Item& xDialog, const char* pszName)
    {
        GetUIManager().Push(&xDialog);
        EXPECT_FALSE(DrawAndSave(pszName).empty());
        GetUIManager().Remove(&xDialog);
    }
    ShippedTexts m_xTexts;
};
}  // namespace VZR::HoleTest
