// VZ_UI_ScrollModel: the scroll state of one axis of a scrolling view in pixels: how much
// content there is (total), how much is visible (page) and where the view stands (position).
// After every change but SetFraction, 0 <= position <= max(total - page, 0).
//
// A plain record owned by the view that scrolls; the bar that shows it (owner) converts
// distances on its track. Main thread.
#pragma once

namespace VZR {

class VZ_UI_ScrollBar;

struct VZ_UI_ScrollModel {
    VZ_UI_ScrollBar* owner = nullptr;
    int total = 0;
    int page = 0;
    int position = 0;

    // Total, page and position 0; the owner stays.
    void Reset();
    void Clamp();
    // A distance n on the owner's track moves the view total / track length times as far;
    // nothing without an owner or a track.
    void ScrollByPixels(float n);
    void ScrollByPages(int n);
    // The thumb's offset on the track: trunc(trackLen x position / total), 0 for no content.
    int PixelOffset(float trackLength) const;
};

}  // namespace VZR
