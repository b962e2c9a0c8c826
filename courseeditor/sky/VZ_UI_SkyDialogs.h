// The Sky mode's two scenery dialogs.
//
// VZ_UI_AmbientSoundsDlg edits the course's ambient sounds: at most four wave files, each played
// again after a random wait between its minimum and maximum repeat time. It works on its own
// copy; the course's list changes only on OK. A course whose record holds more than four keeps
// the ones past the fourth after them.
//
// VZ_UI_PanoramaDlg edits the panorama's texture name, height, rotation and scale in place; the
// caller keeps a copy for Cancel. Names stay relative to their folder: a name that climbs out of
// it (".."), is absolute or names a drive is refused (OK keeps the dialog open).
//
// Built on the caller's stack and run modally. Main thread.
#pragma once

#include <string>

#include "course/VZCFileHeader.h"
#include "ui/widgets/VZ_UI_DlgOkCancel.h"
#include "ui/widgets/VZ_UI_SliderBar.h"

namespace VZR {
class VZ_CourseEnvironment;
struct VZ_PanoramaSettings;
class VZ_Texture;
class VZ_UI_Button;
class VZ_UI_ListBox;
class VZ_UI_ListBoxElement;

// True for a name inside its folder: relative, no drive, no ".." part.
bool IsNameInsideFolder(const WCHAR* szName);

// Runs the texture chooser on the folder, starting at the current name; the chosen picture's
// name relative to the folder, or empty on Cancel or for a file outside it.
std::u16string ChoosePictureInFolder(const std::u16string& sFolder, const WCHAR* szCurrent);

class VZ_UI_AmbientSoundsDlg : public VZ_UI_DlgOkCancel {
public:
    static constexpr int kSlots = 4;
    struct Slot {
        std::u16string sPath, sName;
        float fMinimum = 30.0f, fMaximum = 120.0f;
    };
    // The course's entries (room for VZCFileHeader::kMaxAmbient) and count; the sounds folder
    // the chooser browses.
    VZ_UI_AmbientSoundsDlg(AmbientSoundEntry* pxEntries, INT* piCount, std::u16string sSoundsFolder);
    // The first four entries into the slots (the rest are kept aside for OK).
    void LoadSounds(const AmbientSoundEntry* pxEntries, int iCount);
    void FillList();
    void SetCurrent(int iSlot);
    void StoreCurrent();
    // A wave file chosen in the sounds folder; false when the list is full or the file lies
    // outside the folder.
    bool AddSound(const std::u16string& sFullPath);
    bool RemoveSelected();
    int VUpdate() override;
    int VOnOk() override;

    int GetCount() const { return m_iCount; }
    int GetCurrent() const { return m_iCurrent; }
    const Slot& GetSlot(int i) const { return m_axSlots[i]; }
    VZ_UI_ListBox* GetList() const { return m_pxList; }
    VZ_UI_Button* GetAddButton() const { return m_pxAdd; }
    VZ_UI_SliderValue m_xMinimum{0.0f, 300.0f, 30.0f, 1.0f, 10.0f};
    VZ_UI_SliderValue m_xMaximum{0.0f, 300.0f, 120.0f, 1.0f, 10.0f};

private:
    static int OnAddSound(int, void* pData, int);
    static int OnRemoveSound(int, void* pData, int);
    static void OnListEvent(int, VZ_UI_ListBoxElement* pxRow, void* pData);
    void UpdateAddButton();

    AmbientSoundEntry* m_pxEntries;
    INT* m_piCount;
    std::u16string m_sFolder;
    Slot m_axSlots[kSlots];
    int m_iCount = 0;
    int m_iCurrent = -1;
    float m_fSeenMinimum = 30.0f, m_fSeenMaximum = 120.0f;
    // Entries past the fourth, written back after the slots.
    AmbientSoundEntry m_axKept[VZCFileHeader::kMaxAmbient] = {};
    int m_iKept = 0;
    VZ_UI_ListBox* m_pxList = nullptr;
    VZ_UI_Button* m_pxAdd = nullptr;
};

// Keeps the drawn panorama in step with the course's record while the dialog edits it: each of
// the course's two pictures is loaded for the first name it sees and again only when its name
// changes (loading it every frame would read the file every frame); height, turn and size
// follow every call. A name outside the textures folder, or none, leaves no picture. The target
// keeps the pictures' references; the second is held for the course, never drawn.
class VZ_PanoramaFollower {
public:
    explicit VZ_PanoramaFollower(VZ_PanoramaSettings& xShown) : m_xShown(xShown) {}
    void Follow(const VZ_CourseEnvironment& xEnvironment);
    // Pictures loaded so far (each a file read).
    int GetLoadCount() const { return m_iLoads; }

private:
    struct Picture {
        std::u16string sLoaded;
        bool bLoaded = false;
    };
    void FollowPicture(const WCHAR* pszName, VZ_Texture*& pxTexture, Picture& xPicture);

    VZ_PanoramaSettings& m_xShown;
    Picture m_axPictures[2];
    int m_iLoads = 0;
};

class VZ_UI_PanoramaDlg : public VZ_UI_DlgOkCancel {
public:
    // The texture chooser browses the textures folder.
    VZ_UI_PanoramaDlg(VZ_CourseEnvironment& xEnvironment, std::u16string sTexturesFolder);
    int VUpdate() override;
    // Refused (0, the dialog stays) for a name outside its folder.
    int VOnOk() override;
    void ClearTexture();

    VZ_UI_SliderValue m_xHeight, m_xRotation, m_xScale;

private:
    static int OnChangeTexture(int, void* pData, int);
    static int OnClearTexture(int, void* pData, int);

    VZ_CourseEnvironment& m_xEnvironment;
    std::u16string m_sFolder;
};
}  // namespace VZR
