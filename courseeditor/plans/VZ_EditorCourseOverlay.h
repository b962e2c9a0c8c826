// The course overlay: a picture (a painted plan of the course, say) stretched over the course's
// box in the Surface mode, faded by the course's blend value. The course's settings keep the
// picture's name and the blend (the composite-texture fields); VZ_EditorCourseOverlay turns them
// into a textured rectangle and follows them as they change. VZ_UI_CourseOverlayDlg picks or
// clears the picture, sets the blend and writes a top view of the course ("Create Base
// Texture") that fits the rectangle exactly, to paint over and choose as the overlay.
//
// Main thread; device objects only between Initialise and Release.
#pragma once

#include <string>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

class IDirect3DVertexBuffer9;

namespace VZR {
class VZ_Course2;
class VZ_Texture;

class VZ_EditorCourseOverlay {
public:
    static constexpr DWORD kFVF = 0x142;
    static constexpr UINT kStride = 24;
    // Side of the top view written by "Create Base Texture".
    static constexpr UINT kOverviewSide = 2048;

    VZ_EditorCourseOverlay() = default;
    ~VZ_EditorCourseOverlay() { Release(); }
    VZ_EditorCourseOverlay(const VZ_EditorCourseOverlay&) = delete;
    VZ_EditorCourseOverlay& operator=(const VZ_EditorCourseOverlay&) = delete;

    // The vertex alpha for a blend of 0 (invisible) to 1 (opaque).
    static BYTE VertexAlpha(float fBlend);

    void Initialise(VZ_Course2* pxCourse);
    void Release();
    // Refills the rectangle when the course's box or blend changed since the last fill.
    void Build(VZ_Course2* pxCourse);
    // Looks the picture up again when the course names another one (letter case aside).
    void RefreshTexture(const VZ_Course2* pxCourse);
    // Over the plan, when the course names a picture that loads.
    void Draw(VZ_Course2* pxCourse);

    VZ_Texture* GetTexture() const { return m_pxTexture; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pxVertices; }
    const std::u16string& GetFileName() const { return m_sFileName; }
    // How often the rectangle was filled and the picture looked up (both follow changes only).
    int GetFills() const { return m_iFills; }
    int GetLoads() const { return m_iLoads; }

private:
    IDirect3DVertexBuffer9* m_pxVertices = nullptr;  // owned
    VZ_Texture* m_pxTexture = nullptr;
    std::u16string m_sFileName;  // upper case, as last looked up
    VZ_AABB m_xBounds;
    float m_fBlend = 999.0f;  // nothing built yet
    int m_iFills = 0, m_iLoads = 0;
};

// The course drawn from straight above over its whole box into a square picture of the side,
// saved as a bitmap: written whole (through a file beside it) or not at all. False when
// nothing could be drawn (no device, a course without extent) or written.
bool SaveCourseOverviewImage(VZ_Course2& xCourse, const std::u16string& sPath,
                             UINT uSide = VZ_EditorCourseOverlay::kOverviewSide);

class VZ_UI_CourseOverlayDlg : public VZ_UI_DlgOkCancel {
public:
    // sFolder: the textures folder the chooser browses and the top view is saved in.
    VZ_UI_CourseOverlayDlg(VZ_Course2& xCourse, std::u16string sFolder);
    int VOnOk() override;
    void ClearSelection();
    // The chosen picture, a name inside the textures folder, as the course's overlay.
    void SetPicture(const std::u16string& sName);
    // Saves the top view under the path with its extension made ".BMP"; says so when it fails.
    bool CreateBaseTexture(const std::u16string& sPath);

    VZ_UI_SliderValue m_xBlend;
    const WCHAR* GetName() const { return m_szName; }

private:
    static int OnCreate(int, void* pData, int);
    static int OnClear(int, void* pData, int);
    static int OnChange(int, void* pData, int);

    VZ_Course2& m_xCourse;
    std::u16string m_sFolder;
    WCHAR m_szName[260] = {};
};

// Runs the dialog modally on the course.
void OpenCourseOverlayDialog(VZ_Course2* pxCourse);
}  // namespace VZR
