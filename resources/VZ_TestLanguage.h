// Test support: the English language tables that the build embeds in the program, loaded for a
// test suite so that texts are compared for real rather than empty against empty. The stored
// language choice is not read: the tests always see English.
#pragma once

#include <gtest/gtest.h>

#include "foundation/VZ_Language.h"
#include "resources/VZEmbeddedResources.h"

namespace VZR {

class VZ_TestLanguage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterEmbeddedResources();
        VZ_Language& language = GetLanguage();
        for (int table : {VZ_Language::kEditorTable, VZ_Language::kGameTable}) {
            DWORD check1 = 0;
            DWORD check2 = 0;
            language.GetBuildStamp(table, check1, check2);
            language.ConfigureTable(table, kLanguageResourceType,
                                    table == VZ_Language::kGameTable ? kGameLanguageResource : kEditorLanguageResource,
                                    nullptr, check1, check2);
        }
        ASSERT_TRUE(language.SelectLanguage(0));
    }
    static void TearDownTestSuite() { GetLanguage().FreeTables(); }
};

}  // namespace VZR
