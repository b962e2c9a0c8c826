#include "tools/vzshot/VZShot.h"

#include <cstdio>

namespace VZR {

int StrikeShot(const VZShotOptions& options)
{
    std::fprintf(stderr, "vzshot: this build strikes no shots yet (the golf ball is missing); --clubs works\n");
    return 1;
}

} // namespace VZR
