// Graph titles and hierarchy labels of property ids.
#include <gtest/gtest.h>

#include <string>

#include "model/emitters/EmitterShapes.h"
#include "model/keys/PropertyIds.h"

namespace
{

std::string Text(const char* s)
{
    return s ? s : "(none)";
}

} // namespace

TEST(PropertyIds, TitlesAndLabels)
{
    const struct
    {
        int id;
        const char* title;
        const char* label;
    } cases[] = {
        {PROP_LIFE, "Life", "life"},
        {PROP_MOTION_RAND, "Motion Randomness", "motion rand."},
        {PROP_ACTIVE, "Active", "active"},
        {PROP_DEFLECTOR_ANGLE, "Angle", "angle"},
        {PROP_BLOCKER_ACTIVE, "Active", "active"},
        {PROP_POSITION, "Position", nullptr},
        {PROP_LAYER_ANGLE, "Layer Angle", nullptr},
        {PROP_POINT_POSITION, "Point Position", nullptr},
        {PROP_PT_LIFE, "Life  P", "life"},
        {PROP_PT_MOTION_RAND_VAR, "Motion Randomness Variation  P", "motion rand. variation"},
        {PROP_PT_VISIBILITY, "Visibility  P", "visibility"},
        {PROP_PT_SIZE_OVER_LIFE, "Size Over Life", "size over life"},
        {PROP_PT_BOUNCE_OVER_LIFE, "Bounce Over Life", "bounce over life"},
        {17, nullptr, nullptr},
        {53, nullptr, nullptr},
        {999, nullptr, nullptr},
        {-1, nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Text(PropertyGraphTitle(c.id, EMITTER_SHAPE_POINT, false)), Text(c.title)) << c.id;
        EXPECT_EQ(Text(PropertyHierarchyLabel(c.id, EMITTER_SHAPE_POINT, false)), Text(c.label)) << c.id;
    }
}

TEST(PropertyIds, SizeTracksAreNamedByTheEmitterShape)
{
    const struct
    {
        int shape;
        bool circle;
        const char* titleX;
        const char* labelX;
        const char* titleY;
        const char* labelY;
    } cases[] = {
        {EMITTER_SHAPE_POINT, false, nullptr, nullptr, nullptr, nullptr},
        {EMITTER_SHAPE_LINE, false, nullptr, nullptr, nullptr, nullptr},
        {EMITTER_SHAPE_ELLIPSE, true, "Radius", "radius", nullptr, nullptr},
        {EMITTER_SHAPE_ELLIPSE, false, "X Radius", "x radius", "Y Radius", "y radius"},
        {EMITTER_SHAPE_AREA, false, "Width", "width", "Height", "height"},
        {EMITTER_SHAPE_AREA, true, "Width", "width", "Height", "height"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " circle " << c.circle);
        EXPECT_EQ(Text(PropertyGraphTitle(PROP_RADIUS_X, c.shape, c.circle)), Text(c.titleX));
        EXPECT_EQ(Text(PropertyHierarchyLabel(PROP_RADIUS_X, c.shape, c.circle)), Text(c.labelX));
        EXPECT_EQ(Text(PropertyGraphTitle(PROP_RADIUS_Y, c.shape, c.circle)), Text(c.titleY));
        EXPECT_EQ(Text(PropertyHierarchyLabel(PROP_RADIUS_Y, c.shape, c.circle)), Text(c.labelY));
    }
}
