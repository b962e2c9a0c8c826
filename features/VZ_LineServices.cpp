/*
 * Builds the shared record on first use, with an identity view-projection until the camera writes
 * its own matrix.
 */
#include "features/VZ_LineServices.h"

namespace VZR {
VZ_LineServices& LineServices()
{
    static VZ_LineServices s_xServices = [] {
        VZ_LineServices x;
        VZ_Matrix::Identity(x.m_xViewProjection);
        return x;
    }();
    return s_xServices;
}

void SetDefaultLineTemplate(VZ_BaseTemplate* pxTemplate)
{
    LineServices().m_pxDefaultTemplate = pxTemplate;
}
}  // namespace VZR
