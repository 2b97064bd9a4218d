#pragma once
// Ground that hides the sky. Put it on the object whose renderers draw a heightfield terrain: a
// camera that sees that object's layer then leaves out the part of the sky dome that the ground
// certainly covers in its view, so those pixels are not rasterised twice (the sky is drawn last,
// behind everything). Only what is proven hidden is left out; the picture does not change.
//
// The ground is kept as the lowest height of square blocks of the heightfield: the drawn surface,
// at any level of detail whose cells nest in those blocks, never lies below a block's lowest
// sample.

#include <vector>

#include "platform/math/Heightfield.h"
#include "platform/object/Component.h"

namespace engine {

class SkyHorizon : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

    // Takes the ground from `ground`, in blocks of `blockCells` cells a side: the coarsest level
    // of detail the terrain is drawn at (its triangles' corners lie on those blocks' samples).
    // A heightfield under 2 x 2 samples clears the ground (nothing is hidden).
    void SetGround(const Heightfield& ground, int blockCells);
    bool hasGround() const { return blocksX_ > 0; }

    // For an eye at `eye` looking over the horizontal directions from `azimuthFrom` to `azimuthTo`
    // (radians round +Y from +X towards +Z, from <= to, at most a full turn), with nothing drawn
    // beyond `farDistance`: the sine of an elevation below which every ray in those directions
    // meets the ground before the far distance. Never above 0. -2 when nothing can be proven (the
    // eye is off the ground's area or below its surface, or the ground is unset).
    float HiddenBelow(const Vec3& eye, float azimuthFrom, float azimuthTo, float farDistance) const;

    static const std::vector<SkyHorizon*>& allEnabled();

  private:
    // The lowest sample of the blocks touching the square [x +- r] x [z +- r].
    float Lowest(float x, float z, float r) const;

    Vec3 origin_{0.0f};
    float blockSize_ = 1.0f;  // metres
    float sizeX_ = 0.0f, sizeZ_ = 0.0f;
    float lowest_ = 0.0f;
    int blocksX_ = 0, blocksZ_ = 0;
    std::vector<float> low_;  // per block, row by row along X, world heights
    float cellSize_ = 1.0f;
    int samplesX_ = 0, samplesZ_ = 0;
    std::vector<float> cellHeights_;  // every sample, world heights
};

}  // namespace engine
