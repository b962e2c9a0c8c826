/*
 * Answers both flag queries through one helper that reads the registry on first use and keeps the
 * answer in a static int until it is reset.
 */
#include "foundation/VZ_BuildFlags.h"

#include "VZTypes.h"
#include "platform/VZPlatformRegistry.h"

namespace VZR {

namespace {

constexpr const WCHAR* kUserKey = u"Software\\Tarvenn Games\\Zorvik 2010";

// -1 unread, else 0 or 1.
int s_iPublisher = -1;
int s_iReviewVersion = -1;

// A failed open or read is cached as 0 like a real zero, so the registry is not asked again.
bool ReadFlag(int& cached, const WCHAR* name)
{
    if (cached < 0) {
        Platform::RegistryKey key;
        DWORD value = 0;
        cached = key.Open(Platform::RegistryRoot::CurrentUser, kUserKey) &&
                         key.GetDword(name, value) == Platform::RegistryResult::Ok && value != 0
                     ? 1
                     : 0;
    }
    return cached != 0;
}

}  // namespace

bool IsPublisherBuild()
{
    return ReadFlag(s_iPublisher, u"Publisher");
}

bool IsReviewVersion()
{
    return ReadFlag(s_iReviewVersion, u"ReviewVers");
}

void ForgetBuildFlags()
{
    s_iPublisher = -1;
    s_iReviewVersion = -1;
}

}  // namespace VZR
