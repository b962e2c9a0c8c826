// SpeedTreeVertexStreamV1: the vertex stream of the tree effect's layouts (branch 80 bytes,
// frond 48, leaf card 84, billboard corners of ten floats). See SpeedTreeVertexStream.
#pragma once

#include "scenery/trees/SpeedTreeVertexStream.h"

namespace VZR {

class SpeedTreeVertexStreamV1 : public SpeedTreeVertexStream {
public:
    bool Branches(SpeedTreeObject& xModel) override;
    bool Fronds(SpeedTreeObject& xModel) override;
    bool LeafCards(SpeedTreeObject& xModel) override;
    // The kit grows no leaf meshes: every leaf is a card.
    bool LeafMeshes(SpeedTreeObject& xModel) override;
    bool Billboards(SpeedTreeObject& xModel) override;
};

}  // namespace VZR
