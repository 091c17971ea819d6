/*
 * Checks the flat item lists that the hierarchy tree is built from. Each item carries a depth,
 * text, image index and data code, and Dump writes them one per line so that whole expected trees
 * compare as a single string. Fixed strings for the emitter and particle property items are joined
 * in the builder's order: the emitter's head, its properties, its shape items, its particle types
 * last one first, then any line points.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "mainwnd/hierarchy/HierarchyItems.h"
#include "tests/mainwnd/hierarchy/HierarchyProjectFixture.h"

namespace
{

// One line per item: "depth|text|image|data".
std::string Dump(const CHierarchyItems& items)
{
    std::ostringstream out;
    for (const CHierarchyItem& item : items)
        out << item.depth << '|' << item.text << '|' << item.image << '|' << item.data << '\n';
    return out.str();
}

// Emitter properties use data 0 to 14 in order, while shape items use 15 and 16.
const char* const kEmitterValues = "3|life|5|0\n3|number|5|1\n3|size|5|2\n3|velocity|5|3\n3|weight|5|4\n"
                                   "3|spin|5|5\n3|motion rand.|5|6\n3|bounce|5|7\n3|zoom|5|8\n"
                                   "3|visibility|7|9\n3|tint strength|7|10\n3|emission angle|7|11\n"
                                   "3|emission range|7|12\n3|active|11|13\n3|angle|12|14\n";

// Visibility (116) comes before the variations (108 to 115), so item order does not follow the
// codes.
const char* const kParticleValues =
    "4|life|6|100\n4|number|6|101\n4|size|6|102\n4|velocity|6|103\n4|weight|6|104\n4|spin|6|105\n"
    "4|motion rand.|6|106\n4|bounce|6|107\n4|visibility|16|116\n4|life variation|10|108\n"
    "4|number variation|10|109\n4|size variation|10|110\n4|velocity variation|10|111\n"
    "4|weight variation|10|112\n4|spin variation|10|113\n4|motion rand. variation|10|114\n"
    "4|bounce variation|10|115\n4|size over life|14|117\n4|velocity over life|14|118\n"
    "4|weight over life|14|119\n4|spin over life|14|120\n4|motion rand. over life|14|121\n"
    "4|bounce over life|14|122\n";

// The particle types under every emitter: the last one first.
std::string ParticleTypes()
{
    // Smoke (10001) comes before Spark (10000), since the types count down.
    return std::string("3|Smoke|4|10001\n") + kParticleValues + "3|Spark|4|10000\n" + kParticleValues;
}

std::string Emitter(const std::string& head, const std::string& shapeItems, const std::string& points = "")
{
    // Line points come after the particle types.
    return head + kEmitterValues + shapeItems + ParticleTypes() + points;
}

class HierarchyItemsTest : public HierarchyProjectFixture
{
};

TEST_F(HierarchyItemsTest, ProjectDumpFollowsTheTreeOrderAndCodes)
{
    // Sky (data 1) is listed before Ground (data 0), and each layer starts with Offset and Angle.
    // Ground's emitters run from 5 down to 1 with no emitter 0, while a layer with
    // m_hasMouseEmitter cleared lists it, as the next test checks.
    const std::string expected =
        "1|Sky|0|1\n2|Offset|17|40000\n2|Angle|13|50000\n"
        "1|Ground|0|0\n2|Offset|17|40000\n2|Angle|13|50000\n" +
        Emitter("2|Field|1|5\n", "3|width|12|15\n3|height|12|16\n") +
        Emitter("2|Oval|1|4\n", "3|x radius|12|15\n3|y radius|12|16\n") +
        Emitter("2|Ring|1|3\n", "3|radius|12|15\n") +
        Emitter("2|Rope|1|2\n", "", "3|points|15|30000\n4|point 1|8|30001\n4|point 2|8|30002\n4|point 3|8|30003\n") +
        Emitter("2|Dot|1|1\n", "") +
        "2|D0|2|10000\n3|active|11|20\n3|angle|12|21\n3|points|15|30000\n4|point 1|8|30001\n4|point 2|8|30002\n"
        "2|D1|2|10001\n3|active|11|20\n3|angle|12|21\n3|points|15|30000\n"
        "2|D2|2|10002\n3|active|11|20\n3|angle|12|21\n3|points|15|30000\n4|point 1|8|30001\n"
        "2|B0|3|20000\n3|active|11|30\n3|angle|12|31\n3|points|15|30000\n4|point 1|8|30001\n4|point 2|8|30002\n"
        "4|point 3|8|30003\n";
    EXPECT_EQ(Dump(ProjectItems(m_stage.m_layers)), expected);
}

TEST_F(HierarchyItemsTest, LayerWithoutMouseEmitterListsEmitterZero)
{
    CLayer& layer = Layer(1);
    layer.m_emitters.clear();
    layer.m_hasMouseEmitter = 0;
    AddEmitter(layer, "Only", EMITTER_SHAPE_POINT, 0, 0);
    const CHierarchyItems items = LayerItems(layer, 1);
    ASSERT_GE(items.size(), 4u);
    // Index 3 follows the layer's head, Offset and Angle; the lone emitter appears there with data
    // 0.
    EXPECT_EQ(items[3], (CHierarchyItem{2, "Only", 1, 0}));
}

TEST_F(HierarchyItemsTest, EmitterWithoutTypeHasNoParticleTypeItems)
{
    CEmitter& emitter = *Layer(0).m_emitters[1];
    // With no type, no particle type items follow the emitter's properties.
    emitter.m_emitterType = nullptr;
    EXPECT_EQ(Dump(EmitterChildItems(emitter)), kEmitterValues);
}

TEST_F(HierarchyItemsTest, ShapeItemsByShape)
{
    struct Case
    {
        int shape;
        int circle;
        std::string expected;
    };
    // Point and line shapes get no shape items whatever the circle flag. An ellipse gets one
    // radius when it is a circle and two otherwise, and an area gets width and height even with
    // the flag set.
    const Case cases[] = {
        {EMITTER_SHAPE_POINT, 0, ""},
        {EMITTER_SHAPE_LINE, 1, ""},
        {EMITTER_SHAPE_ELLIPSE, 1, "3|radius|12|15\n"},
        {EMITTER_SHAPE_ELLIPSE, 0, "3|x radius|12|15\n3|y radius|12|16\n"},
        {EMITTER_SHAPE_AREA, 1, "3|width|12|15\n3|height|12|16\n"},
    };
    CEmitter& emitter = *Layer(0).m_emitters[1];
    for (const Case& c : cases)
    {
        emitter.m_shape = c.shape;
        emitter.m_circle = c.circle;
        EXPECT_EQ(Dump(EmitterShapeItems(emitter)), c.expected) << "shape " << c.shape << " circle " << c.circle;
    }
}

} // namespace
