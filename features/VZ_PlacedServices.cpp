/*
 * Builds the shared record on the first call; later calls return the same object.
 */
#include "features/VZ_PlacedServices.h"

namespace VZR {
VZ_PlacedServices& PlacedServices()
{
    static VZ_PlacedServices s_xServices;
    return s_xServices;
}
}  // namespace VZR
