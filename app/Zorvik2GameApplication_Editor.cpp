// The course editor as the application enters it: its hooks and the way in.
#include "app/Zorvik2GameApplication.h"

#include "foundation/VZ_Log.h"
#include "platform/framework/VZFramework.h"
#include "play/camera/VZCameraStatesEditor.h"

namespace VZR {
namespace {
bool SaveFromEditor()
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    const bool bSaved = pxApp && pxApp->SaveCourse();
    LogMessage(bSaved ? u"   Course saved from the editor\n" : u"   Course not saved: it has no file name yet\n");
    return bSaved;
}

int OnEditorMenuBarCommand(int iCommand)
{
    if (iCommand != EditorCmd::Quit) return 0;
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    if (!pxApp) return 0;
    // To the state the editor was entered from; when the editor was the program's way in, the
    // program ends.
    Zorvik2GameStateMachine& xMachine = pxApp->GetStateMachine();
    if (xMachine.GetPreviousState() && xMachine.GetPreviousState() != &pxApp->GetCreateState()) {
        xMachine.SetPendingState(xMachine.GetPreviousState());
    } else if (pxApp->GetFramework()) {
        pxApp->GetFramework()->Shutdown(0);
    }
    return 1;
}
// Every unit option but the metric one (1) shows yards.
bool EditorDistancesInYards()
{
    const Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    return pxApp && pxApp->GetUnitOption() != 1; // 1: metric
}

const WCHAR* EditorFormatDistance(float fMetres, int iFlags)
{
    Zorvik2GameApplication* pxApp = Zorvik2GameApplication::Get();
    return pxApp ? pxApp->FormatDistance(fMetres, iFlags) : nullptr;
}
} // namespace

void Zorvik2GameApplication::RegisterEditorHooks()
{
    VZ_EditorHooks xHooks;
    xHooks.pfnEditorSave = &SaveFromEditor;
    xHooks.pfnOnMenuBarCommand = &OnEditorMenuBarCommand;
    xHooks.pfnDistancesInYards = &EditorDistancesInYards;
    xHooks.pfnFormatDistance = &EditorFormatDistance;
    m_xCreateState.SetHooks(xHooks);
}

bool Zorvik2GameApplication::OpenEditor(const WCHAR* name)
{
    if (!m_pxCourse) return false;
    bool bLoaded = false;
    if (!name) {
        // The main menu's "Create Course": the course already loaded (or the empty one).
        bLoaded = true;
        if (m_pxCourse->GetLines().empty()) m_pxCourse->CreateEmpty();
    } else if (name[0]) {
        WCHAR bare[MAX_PATH];
        if (VZ_Course2::MakeCourseFileName(name, bare, MAX_PATH)) {
            // The editor form of the course, whatever extension the name came with.
            std::u16string file(bare);
            file = file.substr(0, file.rfind(u'.')) + u".VJ2";
            const std::u16string path = std::u16string(m_szCoursesFolder) + u"\\" + file;
            bLoaded = m_pxCourse->LoadFile(path.c_str(), COURSE_KIND_EDITOR, false) == CourseLoadResult::Ok;
        }
        if (!bLoaded) LogMessage(u"   Editor: the course could not be read; editing a new course\n");
    }
    if (!bLoaded) NewCourse();
    LogMessage(u"   Entering the course editor\n");
    VZ_EditorContext xContext;
    xContext.m_pxCourse = m_pxCourse.get();
    xContext.m_pxEditorRegistry = &m_xEntityRegistry;
    m_xCreateState.SetContext(xContext);
    VZCameraStateCreateSurface::Instance().SetFrameEntity(m_pxCourse.get());
    m_xStateMachine.SetPendingState(&m_xCreateState);
    return bLoaded;
}
} // namespace VZR
