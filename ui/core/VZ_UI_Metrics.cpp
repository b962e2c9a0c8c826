/*
 * Keeps the single metrics record, built on first use and shared by reference.
 */
#include "ui/core/VZ_UI_Metrics.h"

namespace VZR {

VZ_UI_Metrics& GetUIMetrics()
{
    static VZ_UI_Metrics metrics;
    return metrics;
}

}  // namespace VZR
