// The text functions of VZ_Rendering: the font table, and the one routine that draws all text
// on screen, each character a quad cut from its font's glyph texture and queued in the alpha
// list of the quad queue (optionally with a one-pixel drop shadow), aligned, wrapped at
// newlines, coloured per corner or alternating per line; around it width measurement, drawing
// inside a rectangle with shrink-to-fit, and word wrapping.
//
// Characters a font lacks are skipped without advance (this build has no second text path for
// them). A font number outside the table draws nothing, reports (0, 0) as end position and
// measures 0.
//
// End positions: the pen after the last character (x after it, y of the last line); for
// right-aligned text its x is the text's left edge instead. Positions in back-buffer pixels.
// Main thread only.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_Vector2.h"
#include "render/VZ_FontDescriptor.h"
#include "render/VZ_FontTable.h"
#include "render/VZ_TextRecord.h"

namespace VZR {

struct VZ_Quad2D;

// The font's line height in pixels (its tmHeight); 0 for a number outside the table.
float GetFontLineHeight(int font);

namespace VZ_Rendering {

// Builds the font table from the descriptors, rasterises every font for the characters of the
// current language, and keeps the two default font numbers. 1; 0 without descriptors.
int InitialiseFonts(const VZ_FontDescriptor* descriptors, int count, int defaultFont, int secondDefaultFont);
void ReleaseFonts();
// The program's font table (empty before InitialiseFonts).
VZ_FontTable& GetFontTable();
// The default user-interface font and the second default font.
int GetDefaultFont();
int GetSecondDefaultFont();
// The global text scale that the interface's widgets draw their texts at (1, 1 at start).
void SetTextScale(float scaleX, float scaleY);
float GetTextScaleX();
float GetTextScaleY();

// Fills a record (shadow colour 0xFF000000, spacing 0) and draws it. `end` may be null.
void DrawText(VZ_Vector2* end, float x, float y, DWORD colour, DWORD flags, const WCHAR* text, int layer,
              DWORD alternateColour, int font, float scaleX, float scaleY);
void DrawTextRecord(VZ_Vector2* end, VZ_TextRecord& record);
void RenderText(VZ_Vector2* end, VZ_TextRecord& record);
// Lays the text out at scale 1 and queues each glyph quad scaled about (x, y); the end position
// is scaled about (x, y) too.
void DrawTextScaled(VZ_Vector2* end, float x, float y, DWORD colour, DWORD flags, const WCHAR* text, int layer,
                    float scaleX, float scaleY, int font);
// The glyph callback of DrawTextScaled: userValue points to its scaling (VZ_Rendering_Text.cpp).
void QueueScaledGlyph(VZ_Quad2D& quad, std::uintptr_t userValue);
// Text aligned inside a rectangle by the VZ_TextRecord::RectFlags, shrunk uniformly to fit.
void DrawTextInRect(VZ_Vector2* end, const VZ_Vector2& position, const VZ_Vector2& size, DWORD colour, DWORD flags,
                    const WCHAR* text, int layer, int font);

// The character's advance times the scale: 0 for a newline, a number outside the table or a
// character the font lacks.
float GetGlyphAdvance(WCHAR c, int font, float scale);
// Sum over the characters of (advance x scale + spacing), minus 1, minus spacing (so -1 -
// spacing for the empty text); 0 for a null text or a number outside the table.
float GetTextWidth(const WCHAR* text, int font, float scale, float spacing);
// The advances of at most count characters (scale 1, no spacing); 0 for a count of 0 or less.
float GetTextWidthN(const WCHAR* text, int count, int font);
// Breaks the text into lines no wider than maxWidth at spaces and newlines, writing terminators
// over the breaks; appends each line's start to `lines` and returns the list's size (entries it
// held before included). A word wider than the limit stays on its line with the rest.
int WrapText(WCHAR* text, std::vector<WCHAR*>& lines, float maxWidth, int font);
// Newlines among the first count characters (up to the terminator) become spaces.
void ReplaceNewlines(WCHAR* text, int count);
void ReplaceCharacter(WCHAR* text, WCHAR from, WCHAR to);

}  // namespace VZ_Rendering
}  // namespace VZR
