// VZ_UI_TexturePreview: the file requester with a picture of the texture under the selection,
// fitted into the preview box with its shape kept. The texture comes from the texture manager
// (one reference while shown); a file too large to preview (over kMaxFileBytes, or a picture
// over kMaxSide on a side or kMaxPixels in all, read from its header before anything is
// decoded), or one that cannot be read, shows "Error With File" in the box instead.
//
// Built, run modally and destroyed by the caller, which fills the patterns with the texture
// manager's browse masks. Main thread only.
#pragma once

#include "ui/requesters/VZ_UI_PreviewRequester.h"

namespace VZR {

class VZ_Texture;

class VZ_UI_TexturePreview : public VZ_UI_PreviewRequester {
public:
    static constexpr uint64_t kMaxFileBytes = 48ull << 20;
    static constexpr UINT kMaxSide = 8192;
    static constexpr uint64_t kMaxPixels = 4096ull * 4096ull;
    enum TextId : int { kPreviewText = 131, kErrorText = 1000125 };

    // initialPath (may be null): a file to start on.
    VZ_UI_TexturePreview(const FileList& description, const WCHAR* initialPath);
    ~VZ_UI_TexturePreview() override;

    void VDraw(int active, int layer) override;
    int VOnOk() override;
    void VOnCancel() override;

    void VLoadPreview(const WCHAR* path) override;
    // Gives the texture back and frees every texture no longer used.
    void VReleasePreview() override;

    // The picture's rectangle (x, y, w, h) in the box; false when there is nothing to show.
    bool GetPictureRect(float out[4]) const;
    // Whether a file may be decoded for a preview: readable, within the byte limit and with a
    // picture header within the size limits.
    static bool IsWithinLimits(const WCHAR* path);

    VZ_Texture* GetPreview() const { return preview; }
    bool HasError() const;

private:
    VZ_Texture* preview = nullptr;
    UINT previewWidth = 0, previewHeight = 0;
    VZ_UI_StaticText* previewLabel = nullptr;
    VZ_UI_StaticText* errorLabel = nullptr;
};

}  // namespace VZR
