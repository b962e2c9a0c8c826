// The status badges of the skin atlas, drawn at the top right over everything: sprite 31 while
// the main menu is up, a dark green plate with "MAIN MENU" and a flag; sprite 33 while a
// replay is recorded, a dark plate with a red dot and "REC". The letters are straight strokes
// (the tool has no font). The overlay draws them white at alpha 0xa0, so the plates are opaque
// here.
// Tool code; any thread.
#pragma once

#include <string>

#include "VZSkinCanvas.h"

namespace VZR::SkinArt {

// Capital letters A-Z and space in strokes, cap height h, from (x, y) the top left of the first
// letter; returns the x after the last one. Letters not drawn are skipped as a space.
float StrokeText(Canvas& c, int rx, int ry, int rw, int rh, const std::string& text, float x, float y, float h,
                 const Colour& colour);
// The width StrokeText takes for the text.
float StrokeTextWidth(const std::string& text, float h);

void DrawMenuBadge(Canvas& c, int x, int y, int w, int h);
void DrawRecordingBadge(Canvas& c, int x, int y, int w, int h);

}  // namespace VZR::SkinArt
