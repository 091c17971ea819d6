// Graph titles and hierarchy labels of property ids.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "model/emitters/EmitterShapes.h"
#include "model/keys/PropertyIds.h"

namespace
{

// Turns a null pointer into "(none)", so that EXPECT_EQ compares text rather than pointers. Two
// nulls then compare equal, and a null next to a name fails with both values shown.
std::string Text(const char* s)
{
    return s ? s : "(none)";
}

} // namespace

// The whole table of property ids; 15 and 16 as an ellipse that is not a circle names them.
TEST(PropertyIds, TitlesAndLabels)
{
    // One row per id that has a name, giving its expected graph title and hierarchy label. A null
    // label, as for ids 50 to 55, means the id has a title but no label.
    const struct
    {
        int id;
        const char* title;
        const char* label;
    } table[] = {
        {0, "Life", "life"},
        {1, "Number", "number"},
        {2, "Size", "size"},
        {3, "Velocity", "velocity"},
        {4, "Weight", "weight"},
        {5, "Spin", "spin"},
        {6, "Motion Randomness", "motion rand."},
        {7, "Bounce", "bounce"},
        {8, "Zoom", "zoom"},
        {9, "Visibility", "visibility"},
        {10, "Tint Strength", "tint strength"},
        {11, "Emission Angle", "emission angle"},
        {12, "Emission Range", "emission range"},
        {13, "Active", "active"},
        {14, "Angle", "angle"},
        {15, "X Radius", "x radius"},
        {16, "Y Radius", "y radius"},
        {20, "Active", "active"},
        {21, "Angle", "angle"},
        {30, "Active", "active"},
        {31, "Angle", "angle"},
        {50, "Position", nullptr},
        {51, "Layer Offset", nullptr},
        {52, "Layer Angle", nullptr},
        {55, "Point Position", nullptr},
        {100, "Life  P", "life"},
        {101, "Number  P", "number"},
        {102, "Size  P", "size"},
        {103, "Velocity  P", "velocity"},
        {104, "Weight  P", "weight"},
        {105, "Spin  P", "spin"},
        {106, "Motion Randomness  P", "motion rand."},
        {107, "Bounce  P", "bounce"},
        {108, "Life Variation  P", "life variation"},
        {109, "Number Variation  P", "number variation"},
        {110, "Size Variation  P", "size variation"},
        {111, "Velocity Variation  P", "velocity variation"},
        {112, "Weight Variation  P", "weight variation"},
        {113, "Spin Variation  P", "spin variation"},
        {114, "Motion Randomness Variation  P", "motion rand. variation"},
        {115, "Bounce Variation  P", "bounce variation"},
        {116, "Visibility  P", "visibility"},
        {117, "Size Over Life", "size over life"},
        {118, "Velocity Over Life", "velocity over life"},
        {119, "Weight Over Life", "weight over life"},
        {120, "Spin Over Life", "spin over life"},
        {121, "Motion Randomness Over Life", "motion rand. over life"},
        {122, "Bounce Over Life", "bounce over life"},
    };
    // Pins the row count, so a row that is dropped or added by mistake fails here instead of
    // quietly changing what the loop expects.
    ASSERT_EQ(std::size(table), 48u);

    // Every id around the table, so an id outside it has neither title nor label.
    for (int id = -2; id <= 130; ++id)
    {
        const char* title = nullptr;
        const char* label = nullptr;
        // Scans every row for the current id. If no row matches, both expectations stay null, so
        // ids such as -2, 17 or 123 must have neither a title nor a label.
        for (const auto& row : table)
        {
            if (row.id == id)
            {
                title = row.title;
                label = row.label;
            }
        }
        // Both calls pass an ellipse shape with the circle flag false, which is the case where ids
        // 15 and 16 are named "X Radius" and "Y Radius".
        EXPECT_EQ(Text(PropertyGraphTitle(id, EMITTER_SHAPE_ELLIPSE, false)), Text(title)) << id;
        EXPECT_EQ(Text(PropertyHierarchyLabel(id, EMITTER_SHAPE_ELLIPSE, false)), Text(label)) << id;
    }
    // Checks an id far past the scanned range, which must also have no title.
    EXPECT_EQ(Text(PropertyGraphTitle(999, EMITTER_SHAPE_ELLIPSE, false)), Text(nullptr));
}

// The names of the two radius tracks depend on the shape and the circle flag. Point and line
// shapes name neither track. A circular ellipse names only the X track, as "Radius". An area shape
// names the tracks "Width" and "Height" whether or not the circle flag is set.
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
        // Tags each failure with its shape and circle flag, since the same shape appears in more
        // than one case.
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " circle " << c.circle);
        EXPECT_EQ(Text(PropertyGraphTitle(PROP_RADIUS_X, c.shape, c.circle)), Text(c.titleX));
        EXPECT_EQ(Text(PropertyHierarchyLabel(PROP_RADIUS_X, c.shape, c.circle)), Text(c.labelX));
        EXPECT_EQ(Text(PropertyGraphTitle(PROP_RADIUS_Y, c.shape, c.circle)), Text(c.titleY));
        EXPECT_EQ(Text(PropertyHierarchyLabel(PROP_RADIUS_Y, c.shape, c.circle)), Text(c.labelY));
    }
}
