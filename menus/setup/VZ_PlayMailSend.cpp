#include "menus/setup/VZ_PlayMailSend.h"

#include <chrono>
#include <memory>
#include <thread>

#include "course/VZ_Course2.h"
#include "course/VZ_PlayMailCourse.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PortalLink.h"
#include "foundation/VZ_ZipWriter.h"
#include "frontend/IVZ_FrontEndHost.h"
#include "net/online/VZ_ClientSock.h"
#include "net/online/VZ_OnlineSettings.h"
#include "net/online/VZ_TournamentUpload.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "round/setup/VZ_GameModeDataVariants.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/requesters/VZ_UI_MessageBox.h"

namespace VZR {
namespace {

using namespace PlayMailText;

constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr uint32_t kOkButton = 0x10;
constexpr const char* kPackageEntry = "Golf.PlayMail2";

// A progress box pushed on the UI manager for the life of the send. The game stands still in
// its frames, as under any dialog: the course is cropped and saved between them.
class ProgressBox {
public:
    ProgressBox(DWORD title, DWORD text) : m_xBox(GetUIString(title), GetUIString(text), 0)
    {
        GetUIManager().Push(&m_xBox);
        Frame();
    }
    ~ProgressBox() { Close(); }
    void Close()
    {
        if (!m_bOpen) return;
        GetUIManager().Remove(&m_xBox);
        m_bOpen = false;
    }
    void Say(DWORD text)
    {
        m_xBox.VSetText(GetUIString(text));
        Frame();
    }
    void Frame() { GetUIManager().ProgressFrame(&m_xBox); }
    VZ_UI_MessageBox* Box() { return &m_xBox; }

private:
    VZ_UI_MessageBox m_xBox;
    bool m_bOpen = true;
};

// A private temporary file, removed when it goes out of scope.
class TempFile {
public:
    bool Make() { return Platform::CreateTempFile(nullptr, u"VZTemp_", m_sPath); }
    ~TempFile() { Remove(); }
    void Remove()
    {
        if (!m_sPath.empty()) Platform::DeleteFile(m_sPath.c_str());
        m_sPath.clear();
    }
    const std::u16string& Path() const { return m_sPath; }

private:
    std::u16string m_sPath;
};

void ShowResult(DWORD title, DWORD text)
{
    RunMessageBox(GetUIString(title), GetUIString(text), kOkButton);
}

// Polls the client every 10 ms until its request ends, with a frame of the box each time
// (when there is one) so the screen keeps drawing; the program's end cancels the request. The
// client's own time-outs bound the wait. A finished upload shows its last percentage for a
// frame: it may have ended between two polls.
int AwaitWithFrames(VZ_ClientSock& client, VZ_UI_MessageBox* box, bool showPercent)
{
    auto showPercentage = [&] {
        if (!showPercent) return;
        WCHAR text[VZ_UI_MessageBox::kTextCapacity];
        Platform::FormatWideBuffer(text, VZ_UI_MessageBox::kTextCapacity, u"%s %d%%", GetUIString(kUploading),
                                   client.GetUploadPercent());
        box->VSetText(text);
    };
    while (client.GetResult() == VZ_ClientSock::kPending) {
        std::this_thread::sleep_for(kPollInterval);
        if (box == nullptr) continue;
        showPercentage();
        GetUIManager().ProgressFrame(box);
        if (IsUIHostInstalled() && GetUIHost().VIsEnding()) client.Cancel();
    }
    if (box != nullptr && showPercent && client.GetResult() == VZ_ClientSock::kSucceeded) {
        showPercentage();
        GetUIManager().ProgressFrame(box);
    }
    return client.GetResult();
}

// The course's name below the courses folder; false for a path outside it or one that would
// leave it.
bool CourseNameBelowCoursesFolder(const WCHAR* path, std::u16string& name)
{
    const std::u16string folder = VZ_Course2::GetCoursesFolder();
    std::u16string full = path;
    auto same = [](WCHAR a, WCHAR b) {
        auto fold = [](WCHAR c) -> WCHAR { return c == u'/' ? u'\\' : (c >= u'a' && c <= u'z') ? WCHAR(c - 32) : c; };
        return fold(a) == fold(b);
    };
    if (full.size() > folder.size() + 1 && std::equal(folder.begin(), folder.end(), full.begin(), same) &&
        (full[folder.size()] == u'\\' || full[folder.size()] == u'/'))
        full.erase(0, folder.size() + 1);
    if (!IsRelativeGamePath(full.c_str())) return false;
    name = full;
    return true;
}

int Fail(ProgressBox& progress, DWORD text)
{
    progress.Close();
    ShowResult(kPlayMail, text);
    return 0;
}

int SendHole(VZ_PlayMailData& data, IVZ_FrontEndHost& host, ProgressBox& progress, PlayMailPacker pack)
{
    VZ_Course2* course = host.VGetCourse();
    std::u16string name;
    if (course == nullptr || !CourseNameBelowCoursesFolder(data.CoursePath, name)) {
        LogMessage(u"PlayMail: the course is not one of the courses folder\n");
        return 0;
    }
    // The loader reports its own failure.
    if (!PlayMailLoadCourse(*course, name.c_str())) return 0;

    // A hole that gives no bounds is reported like the other failures, so the wizard does not
    // fall back to the menu with nothing said.
    VZ_AABB box;
    if (data.SelectedHoles.empty() || !PlayMailCourseBounds(*course, box, data.SelectedHoles.front()))
        return Fail(progress, kCreateFailed);

    progress.Say(kCreating);
    PlayMailCropCourse(*course, data.SelectedHoles.front(), box);

    progress.Say(kSaving);
    TempFile saved;
    const std::u16string published = std::u16string(VZ_Course2::GetCoursesFolder()) + u"\\" + name;
    if (!saved.Make() || !PlayMailSave(*course, saved.Path().c_str(), published.c_str()))
        return Fail(progress, kCreateFailed);

    progress.Say(kCompressing);
    TempFile archive;
    const bool packed = archive.Make() && pack(saved.Path().c_str(), archive.Path().c_str(), kPackageEntry);
    const std::u16string sentName = saved.Path();
    saved.Remove();
    if (!packed) return Fail(progress, kCompressFailed);

    progress.Say(kUploading);
    const int uploaded = UploadPlayMail(data, progress.Box(), archive.Path());
    archive.Remove();
    if (uploaded == 0) return Fail(progress, kSendFailed);

    // Only now is the game on its way; the launcher hears the name it went out under.
    if (host.VIsLauncherConnected()) NotifyPortalPlayMailSent(sentName.c_str());
    progress.Close();
    ShowResult(kPlayMail, kSent);
    return 1;
}

}  // namespace

int UploadPlayMail(const VZ_PlayMailData& data, VZ_UI_MessageBox* progress, const std::u16string& path)
{
    const VZ_OnlineSettings settings = VZ_OnlineSettings::Load();
    if (!settings.HasService()) return 0;
    VZ_UploadHeader header;
    header.sRecipient = std::u16string(data.m_szTo, Platform::WideLengthBounded(data.m_szTo, std::size(data.m_szTo)));
    header.sSender =
        std::u16string(data.m_szFrom, Platform::WideLengthBounded(data.m_szFrom, std::size(data.m_szFrom)));
    header.sMessage =
        std::u16string(data.m_szMessage, Platform::WideLengthBounded(data.m_szMessage, std::size(data.m_szMessage)));
    header.uFileSize = GetFileSizeByName(path.c_str());
    VZ_ClientSock client(settings);
    const bool queued = client.UploadFile(header, Platform::ToUtf8(path));
    WipeSecret(header.sRecipient);
    WipeSecret(header.sSender);
    WipeSecret(header.sMessage);
    if (!queued) return 0;
    const int result = AwaitWithFrames(client, progress, true);
    return result == VZ_ClientSock::kSucceeded ? 1 : 0;
}

int BuildPlayMailFile(VZ_PlayMailData& data, IVZ_FrontEndHost& host, PlayMailPacker pack)
{
    ProgressBox progress(kPlayMail, kLoading);
    const int sent = SendHole(data, host, progress, pack ? pack : &ZipSingleFile);
    data.ClearAddressing();
    return sent;
}

int SubmitTournament(VZ_CreateTournamentData& data, IVZ_FrontEndHost& host)
{
    ProgressBox progress(kCreateTournament, kUploading);
    const VZ_OnlineSettings settings = VZ_OnlineSettings::Load();
    int result = VZ_ClientSock::kFailed;
    if (settings.HasService()) {
        WCHAR account[64] = {};
        std::u16string sAccount;
        if (host.VGetLauncherAccountName(account, 64)) {
            sAccount = account;
        } else {
            std::u16string password;
            VZ_OnlineSettings::LoadAccount(sAccount, password);
            WipeSecret(password);
        }
        const std::vector<BYTE> record = MakeTournamentCreateRecord(data, sAccount).Encode();
        VZ_ClientSock client(settings);
        // The box keeps drawing while the service answers, so the window never stops
        // responding. The record goes only to the service whose key matches the pinned fingerprint.
        client.RequestServerPublicKey();
        if (AwaitWithFrames(client, progress.Box(), false) == VZ_ClientSock::kSucceeded &&
            client.SendRecord840(record.data(), record.size()))
            result = AwaitWithFrames(client, progress.Box(), false);
    }
    progress.Close();
    const bool ok = result == VZ_ClientSock::kSucceeded;
    ShowResult(kCreateTournament, ok ? kTournamentCreated : kTournamentFailed);
    return ok ? 1 : 0;
}

}  // namespace VZR
