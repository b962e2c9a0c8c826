/*
 * Reads none of its arguments, so null pointers are acceptable here.
 */
#include "foundation/SkyMenuCommandHook.h"

namespace VZR {

int SkyMenuCommandHook(int, VZ_Entity*, int, void*)
{
    return 0;
}

}  // namespace VZR
