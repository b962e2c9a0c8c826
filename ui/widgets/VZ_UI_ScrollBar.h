// VZ_UI_ScrollBar: the widget that shows and moves one scroll model: a back and a forward
// arrow that step one UI-font line (once at the press, then every frame after half a second
// held), a track that pages on a completed click before or beyond the thumb, and a thumb that
// can be dragged. Horizontal with style 1, else vertical; its thickness is the metrics'.
//
// The model is borrowed (the view that owns both outlives the bar's use of it). Main thread.
#pragma once

#include "ui/core/VZ_UI_Item.h"

namespace VZR {

struct VZ_UI_ScrollModel;

class VZ_UI_ScrollBar : public VZ_UI_Item {
public:
    enum Style : uint32_t { kHorizontal = 0x1 };
    enum BarState : uint32_t { kDragging = 0x1, kBackHeld = 0x2, kForwardHeld = 0x4 };
    static constexpr float kRepeatDelay = 0.5f;  // seconds an arrow is held before it repeats

    // The model's owner becomes this bar; the thickness is set from the metrics.
    VZ_UI_ScrollBar(float x, float y, float w, float h, VZ_UI_ScrollModel* model, uint32_t style);

    int VGetType() const override { return kTypeScrollBar; }
    void VDraw(int active, int layer) override;
    int VUpdate() override;
    // The thumb: position and size in pixels.
    virtual void VGetThumbRect(float out[4]) const;

    void LineUp();
    void LineDown();
    // position = trunc(f x (total - page)), unclamped.
    void SetFraction(float f);

    bool IsHorizontal() const { return (style & kHorizontal) != 0; }
    float ArrowLength() const;
    float TrackLength() const;
    void GetBackArrowRect(float out[4]) const;
    void GetTrackRect(float out[4]) const;
    void GetForwardArrowRect(float out[4]) const;
    VZ_UI_ScrollModel* GetModel() const { return model; }

    VZ_UI_ScrollModel* model = nullptr;
    uint32_t barState = 0;
    float holdTime = 0.0f;

private:
    int UpdateArrow(const float rect[4], uint32_t bit, bool back);
};

}  // namespace VZR
