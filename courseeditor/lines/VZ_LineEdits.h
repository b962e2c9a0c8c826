// The Surface popup's edits of a line's values: a border's or a blend's width live from a number
// requester (Cancel puts the old width back), a blend's mask texture, and a water line's colour.
// The dialogs come in as functions so that the rules run without a window. None leaves an undo
// step. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "VZTypes.h"

namespace VZR {
class VZ_Entity;

// A live number requester: fnApply gets the value after every frame; false on Cancel.
using LineLiveEdit = std::function<bool(int iTitle, float fMinimum, float fMaximum, float& fValue,
                                        const std::function<void(float)>& fnApply)>;
// The texture chooser starting at sCurrent; the chosen name, relative to the textures folder.
using LineChooseTexture = std::function<bool(const std::u16string& sCurrent, std::u16string& sName)>;
// The colour requester starting at the colour; false on Cancel.
using LineAskColour = std::function<bool(DWORD& dwColour)>;

// Change Border Width on a border, Change Blend Width on a blend line: the width follows the
// requester, ends at its value on OK and at the old one on Cancel, the line rebuilt each time.
// False when the entity is not one the command edits.
bool EditLineWidth(int iCommand, VZ_Entity* pxEntity, const LineLiveEdit& fnEdit);
// Change Blend Mask on a blend line: the chosen texture becomes its mask.
bool ChangeBlendLineMask(VZ_Entity* pxEntity, const LineChooseTexture& fnChoose);
// Change Colour on a water line.
bool ChangeWaterLineColour(VZ_Entity* pxEntity, const LineAskColour& fnAsk);
// The colour requester the water commands share (title, start colour, default colour).
bool RunWaterColourRequester(int iTitle, DWORD& dwColour, DWORD dwDefault);
}  // namespace VZR
