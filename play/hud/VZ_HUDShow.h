// What the HUD shows beside its core: the aim marker's effect and model, the two green grids,
// the player and swing information panels and the bar's widgets it keeps. One per HUD, built
// by its constructor. Main thread only.
#pragma once

#include "play/hud/VZ_GreenGrid.h"
#include "play/hud/VZ_HUDEffect.h"
#include "play/hud/VZ_UI_HudMiniMap.h"
#include "play/hud/VZ_UI_HudPanels.h"

namespace VZR {

class VZ_Model;
class VZ_UI_HudClubs;
class VZ_UI_HudShotType;

struct VZ_HUDShow {
    static constexpr float kCoarseCell = 1.0f, kFineCell = 0.1f;
    static constexpr uint32_t kCoarseSize = 80, kFineSize = 20;

    explicit VZ_HUDShow(VZ_HUD& hud);
    ~VZ_HUDShow();

    VZ_HUDEffect effect;
    bool effectLoaded = false;
    VZ_Model* marker = nullptr;  // "ShotMarker.VQ2"; one reference held
    bool markerTextDrawn = false;
    VZ_GreenGrid coarseGrid;
    VZ_GreenGrid fineGrid;
    VZ_UI_HudPlayerInfo playerInfo;
    VZ_UI_HudSwingInfo swingInfo;
    VZ_UI_HudMiniMap miniMap;
    // Widgets of the bar (owned by the bar), rebuilt each frame; null when left out.
    VZ_UI_HudClubs* clubs = nullptr;
    VZ_UI_HudShotType* shotType = nullptr;
};

}  // namespace VZR
