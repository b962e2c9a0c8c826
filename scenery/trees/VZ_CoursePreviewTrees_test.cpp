// The course's preview picture from above with the trees planted on it, drawn through the hook
// the tree engine installs into the course.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "course/VZ_Course2.h"
#include "foundation/VZ_HookRecords.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "scenery/trees/SpeedTreeTestStand.h"
#include "scenery/trees/VZ_TreeResources.h"

namespace VZR {
namespace {

constexpr UINT kSide = 512;  // the preview's size on the headless device

class CoursePreviewTrees : public TreeTest::TreeStandFixture {
protected:
    void SetUp() override { SetUpStand(640, 400); }

    // The preview of the course decoded to pixels (top row first); empty when it was not made.
    std::vector<DWORD> Preview(VZ_Course2& course, const char* frame = nullptr)
    {
        std::vector<BYTE> jpeg;
        if (!course.RenderPreview(jpeg)) return {};
        IDirect3DTexture9* decoded = nullptr;
        if (FAILED(D3DXCreateTextureFromFileInMemoryEx(real, jpeg.data(), static_cast<UINT>(jpeg.size()), kSide, kSide,
                                                       1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                       D3DX_FILTER_NONE, 0, nullptr, nullptr, &decoded)))
            return {};
        if (frame)
            D3DXSaveTextureToFileW(Platform::ToUtf16(TestSupport::FramesFolder() + "/" + frame).c_str(), D3DXIFF_PNG,
                                   decoded, nullptr);
        std::vector<DWORD> pixels(size_t(kSide) * kSide);
        D3DLOCKED_RECT locked{};
        if (SUCCEEDED(decoded->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
            for (UINT y = 0; y < kSide; ++y)
                std::copy_n(reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch),
                            kSide, pixels.begin() + size_t(y) * kSide);
            decoded->UnlockRect(0);
        } else {
            pixels.clear();
        }
        decoded->Release();
        return pixels;
    }
};

// A new flat course with three large pines, from above: each tree's crown changes the picture
// round where it stands (the picture as wide as the course, z up it); the bare course is the same
// picture before they were planted. Saved for eyes as course_preview_trees.png.
TEST_F(CoursePreviewTrees, ThePreviewFromAboveShowsTheCoursesTrees)
{
    if (real == nullptr) GTEST_SKIP() << "no headless device";
    const VZ_ScopedHook hooks =
        VZ_ScopedHook::Restoring(&VZ_Course2::GetTreeResourceHooks, &VZ_Course2::SetTreeResourceHooks);
    InstallTreeResourceHooks();
    VZ_Course2 course;
    course.CreateEmpty();
    const std::vector<DWORD> bare = Preview(course);
    ASSERT_EQ(bare.size(), size_t(kSide) * kSide);

    const float spots[3][2] = {{-150.0f, 100.0f}, {0.0f, 0.0f}, {200.0f, -120.0f}};
    for (const auto& s : spots) ASSERT_NE(Plant(u"Trees\\PINE.VZM", s[0], s[1], 0.0f, 4.0f)->GetTreeModel(), nullptr);
    const std::vector<DWORD> treed = Preview(course, "course_preview_trees.png");
    ASSERT_EQ(treed.size(), bare.size());

    course.UpdateWorldBounds();
    const VZ_AABB box = course.GetBounds();
    for (const auto& s : spots) {
        SCOPED_TRACE(std::to_string(s[0]) + ", " + std::to_string(s[1]));
        const int cx = int((s[0] - box.m_vMin.x) / (box.m_vMax.x - box.m_vMin.x) * float(kSide));
        const int cy = int((box.m_vMax.z - s[1]) / (box.m_vMax.z - box.m_vMin.z) * float(kSide));
        int changed = 0;
        for (int y = std::max(0, cy - 12); y <= std::min(int(kSide) - 1, cy + 12); ++y)
            for (int x = std::max(0, cx - 12); x <= std::min(int(kSide) - 1, cx + 12); ++x) {
                const DWORD a = bare[size_t(y) * kSide + size_t(x)], b = treed[size_t(y) * kSide + size_t(x)];
                int difference = 0;
                for (int shift : {0, 8, 16})
                    difference += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
                changed += difference > 60;
            }
        EXPECT_GT(changed, 10) << "the crown seen from above";
    }
    course.Reset();
}

}  // namespace
}  // namespace VZR
