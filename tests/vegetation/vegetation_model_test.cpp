// A model into a layer: its levels of detail with surfaces, the last one's
// box, the model's shape; an empty path empties the layer, a missing model
// changes nothing.
#include "assets/model_fixture.h"
#include "vegetation/vegetation_model.h"
#include "vegetation_fixture.h"

namespace vantor::test {
namespace {

class VegetationModel : public ModelTest {};

TEST_F(VegetationModel, LayerTakesTheLevelsOfDetail) {
    const std::string path = Gmf("tree.gmf", 1);
    Gmf("treelod1.gmf", 3);
    auto tree = MakeTree(256);
    ASSERT_TRUE(SetVegetationModel(*tree, path, 2));
    const TVegetationLayer& layer = tree->layer[2];
    EXPECT_EQ(layer.lodcount, 2);
    ASSERT_EQ(layer.vegetationobject.size(), 2u);
    EXPECT_EQ(layer.vegetationobject[0].surface.size(), 1u);
    // The tetrahedron of size 3 is the last level.
    EXPECT_FLOAT_EQ(layer.aabb.x1, 3);
    EXPECT_FLOAT_EQ(layer.aabb.cy, 1.5f);
    EXPECT_GT(layer.radius, 2.5f);
    EXPECT_FALSE(layer.path.empty());

    tree->AddInstance(At(1, 1), 2, 0);
    EXPECT_FALSE(SetVegetationModel(*tree, dir.str() + "/missing.gmf", 2));
    EXPECT_EQ(tree->layer[2].lodcount, 2);
    EXPECT_FALSE(SetVegetationModel(*tree, "", 2));
    EXPECT_EQ(tree->layer[2].lodcount, 0);
    EXPECT_EQ(tree->InstanceCount(2), 0);
    EXPECT_FALSE(SetVegetationModel(*tree, path, 32));
}

} // namespace
} // namespace vantor::test
