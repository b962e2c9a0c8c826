// VZTreeDescription: the tree kit's description format, a small text file authored in feet.
//
//   VZTREE 1
//   kind broadleaf            broadleaf | conifer | palm | bush
//   seed 17                   growth seed (0 .. 2^31-1)
//   size 38 6                 height and height variance, feet
//   trunk 1.3 0.35            base radius (feet), bare share of the height (0..0.95)
//   limbs 9 4                 first-level branches, twigs per limb
//   leaves 14 3.2 2.4         cards per cluster, card width and height (feet)
//   fronds 0 12               fronds, frond length (feet)
//   lods 3                    levels of detail (1..6)
//   images 8                  360-degree billboard images (0..32)
//   billboard 30 40           billboard width and height, feet
//   branchmap BARK_OAK.PNG    further maps: branchnormal, leafmap, frondmap, composite,
//   billboardmap BB_OAK.PNG   billboardnormal
//   branchcolour 0.42 0.33 0.25   also leafcolour, frondcolour (0..1)
//   ambient 0.55
//   collision capsule 0 0 0 1.3 20   sphere x y z r | capsule x y z r length | box x y z w h d
//
// '#' starts a comment. Unknown keys, missing numbers, values out of range, more than 16
// collision objects or text over 64 KiB are refused with a message: descriptions arrive
// inside course files from outside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct VZTreeDescription {
    enum EKind { Broadleaf, Conifer, Palm, Bush };
    struct Collision {
        int iType = 0;  // 0 sphere, 1 capsule, 2 box
        float afPos[3] = {};
        float afDims[3] = {};
    };

    static constexpr size_t kMaxText = 64 * 1024;
    static constexpr int kMaxCollision = 16;

    EKind eKind = Broadleaf;
    uint32_t uiSeed = 1;
    float fSize = 30.0f, fVariance = 0.0f;
    float fTrunkRadius = 1.0f, fBareTrunk = 0.35f;
    int iLimbs = 8, iTwigs = 3;
    int iLeavesPerCluster = 12;
    float fLeafWidth = 3.0f, fLeafHeight = 3.0f;
    int iFronds = 0;
    float fFrondLength = 10.0f;
    int iLods = 3;
    int iImages = 8;
    float fBillboardWidth = 0.0f, fBillboardHeight = 0.0f;  // 0: from the grown bounds
    std::string strBranchMap, strBranchNormal, strLeafMap, strFrondMap, strComposite;
    std::string strBillboardMap, strBillboardNormal;
    float afBranchColour[3] = {0.45f, 0.36f, 0.28f};
    float afLeafColour[3] = {0.9f, 0.95f, 0.85f};
    float afFrondColour[3] = {0.9f, 0.95f, 0.85f};
    float fAmbient = 0.5f;
    std::vector<Collision> vCollision;

    // Parses text; false with a message in strError when refused (the description is then
    // left as it was).
    bool Parse(const char* pText, size_t uiSize, std::string& strError);
    // The text form of this description (Parse reads it back unchanged).
    std::string Write() const;
};
