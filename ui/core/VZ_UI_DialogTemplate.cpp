/*
 * Measures a template's item run and refuses it whole with -1 for null items, too many records or
 * a colour index outside the table.
 */
#include "ui/core/VZ_UI_DialogTemplate.h"

#include "ui/core/VZ_UI_Skin.h"

namespace VZR {

int VZ_UI_DialogTemplate::CountItems() const
{
    // Tested first, so an empty template may leave items null.
    if (itemCount == 0) return 0;
    if (items == nullptr || itemCount > kMaxItems) return -1;
    int count = 0;
    for (uint32_t i = 0; i < itemCount && items[i].type != VZ_UI_ItemTemplate::kEnd; ++i, ++count) {
        if (items[i].colourIndex < 0 || items[i].colourIndex >= VZ_UI_Skin::kTemplateColourCount) return -1;
    }
    return count;
}

}  // namespace VZR
