// The widget metrics shared by the list box, the scroll bar, the slider and the number
// requester: one program-wide record of fractions and factors, read at every use. The
// defaults are the framework's; the application sets its own at start-up before any widget
// exists. Main thread.
#pragma once

namespace VZR {

struct VZ_UI_Metrics {
    float listMarginX = 0.0078125f;         // fraction of the screen width
    float listMarginY = 0.0052083f;         // fraction of the screen height
    float scrollBarGap = 0.0f;              // pixels between a list and its bars
    float arrowThicknessFactor = 1.0f;      // arrow length per pixel of bar thickness
    float arrowScreenFactor = 0.0f;         // arrow length per pixel of screen along the bar
    float thumbInset = 0.00390625f;         // fraction of the screen size
    float scrollBarThickness = 0.0260417f;  // fraction of the screen height
};

VZ_UI_Metrics& GetUIMetrics();

}  // namespace VZR
