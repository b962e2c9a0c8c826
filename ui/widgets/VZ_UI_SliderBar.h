// VZ_UI_SliderBar: the horizontal slider: a thumb on a track between two arrow buttons that
// edits a float range record in place (the caller's, or the slider's own). Arrows step once
// at the press and every frame after half a second held; a click on the track steps by the
// big step; the thumb drags to any value of the range. There is no callback: the caller reads
// the record. Its height is always the metrics' bar thickness.
//
// The bound record is borrowed and must outlive the slider. Owned by its dialog. Main thread.
#pragma once

#include <cstddef>

#include "ui/core/VZ_UI_Item.h"

namespace VZR {

struct VZ_UI_SliderValue {
    float minimum = 0.0f;
    float maximum = 100.0f;
    float value = 50.0f;
    float step = 1.0f;      // one arrow click
    float bigStep = 10.0f;  // one track click
};

class VZ_UI_SliderBar : public VZ_UI_Item {
public:
    enum Style : uint32_t { kShowValue = 0x4, kNumber = 0x8, kWhole = 0x10, kTime = 0x20, kPercentOfOne = 0x40 };
    enum SliderState : uint32_t { kDragging = 0x1, kStepped = 0x2, kBackHeld = 0x4, kForwardHeld = 0x8 };
    static constexpr float kRepeatDelay = 0.5f;

    // bound null: the slider's own record (0..100, 50, steps 1 and 10).
    VZ_UI_SliderBar(float x, float y, float w, float h, VZ_UI_SliderValue* bound, uint32_t style);
    VZ_UI_SliderBar();

    int VGetType() const override { return kTypeSliderBar; }
    void VDraw(int active, int layer) override;
    int VUpdate() override;
    void VResizeByHandle(int handle, const float delta[2]) override;
    void VToTemplate(VZ_UI_ItemTemplate& out, const float origin[2]) const override;
    int VReadLayout(VZ_UI_LayoutReader& stream, const float origin[2]) override;
    VZ_UI_Item* VClone() const override;
    virtual void VGetThumbRect(float out[4]) const;
    virtual void VGetDragRange(float out[4]) const;
    virtual float VGetUsableLength() const;

    void StepDown();
    void StepUp();
    void BigStepDown();
    void BigStepUp();
    // The value as the style shows it, cut to the capacity (terminator included).
    void FormatValue(WCHAR* buffer, size_t capacity) const;

    float ArrowLength() const;
    void GetBackArrowRect(float out[4]) const;
    void GetTrackRect(float out[4]) const;
    void GetForwardArrowRect(float out[4]) const;

    VZ_UI_SliderValue own;
    VZ_UI_SliderValue* bound = &own;
    uint32_t sliderState = 0;
    float holdTime = 0.0f;
    float grabX = 0.0f, grabY = 0.0f;

private:
    void ForceHeight();
    int UpdateArrow(uint32_t bit, bool back);
    // The value for the thumb dragged to the cursor's x (screen pixels).
    void DragTo(float cursorX);
};

}  // namespace VZR
