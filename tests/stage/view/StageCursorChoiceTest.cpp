// The stage's cursor for its modes: the first mode of the table that holds wins.
#include "stage/view/StageCursorChoice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/StageCursors.h"

namespace
{

// One table row: a label for the failure message, a setter that switches modes on in a default
// CCursorModes, and the cursor expected.
struct CCursorCase
{
    std::string name;
    // Each setter starts from a freshly built CCursorModes, so only the modes it sets are on.
    std::function<void(CCursorModes&)> set;
    int cursor;
};

} // namespace

TEST(StageCursorChoiceTest, TheFirstModeThatHoldsChoosesTheCursor)
{
    // Read together, the rows give this priority: picker, then zoom drag, then scroll drag
    // (ScrollHeld with the button down, ScrollUp without), then object editing (Cross), layer
    // offset and layer angle. Select mode comes next and gives Arrow unless recording is armed,
    // and nothing at all gives Place.
    const std::vector<CCursorCase> cases{
        {"no mode", [](CCursorModes&) {}, StageCursor::Place},
        {"recording alone", [](CCursorModes& m) { m.recording = true; }, StageCursor::Place},
        {"select mode", [](CCursorModes& m) { m.selectMode = true; }, StageCursor::Arrow},
        {"select mode while recording is armed",
         [](CCursorModes& m) {
             m.selectMode = true;
             m.recording = true;
         },
         StageCursor::Place},
        {"layer angle over select",
         [](CCursorModes& m) {
             m.layerAngleMode = true;
             m.selectMode = true;
         },
         StageCursor::LayerAngle},
        {"layer offset over layer angle",
         [](CCursorModes& m) {
             m.layerOffsetMode = true;
             m.layerAngleMode = true;
         },
         StageCursor::LayerOffset},
        {"object editing over layer offset",
         [](CCursorModes& m) {
             m.objectEditing = true;
             m.layerOffsetMode = true;
         },
         StageCursor::Cross},
        {"scroll drag, button up, over object editing",
         [](CCursorModes& m) {
             m.scrollDrag = true;
             m.objectEditing = true;
         },
         StageCursor::ScrollUp},
        {"scroll drag with the button held",
         [](CCursorModes& m) {
             m.scrollDrag = true;
             m.mouseDown = true;
         },
         StageCursor::ScrollHeld},
        {"the button held without a drag",
         [](CCursorModes& m) {
             // A held button without a drag does not change the cursor, so select mode still shows
             // the arrow.
             m.mouseDown = true;
             m.selectMode = true;
         },
         StageCursor::Arrow},
        {"zoom drag over scroll drag",
         [](CCursorModes& m) {
             m.zoomDrag = true;
             m.scrollDrag = true;
             m.mouseDown = true;
         },
         StageCursor::Zoom},
        {"picking a point over everything",
         [](CCursorModes& m) {
             // Switches on every field the brace list covers, so the picker must win over every
             // other mode at once.
             m = {true, true, true, true, true, true, true, true, true};
         },
         StageCursor::Picker},
    };
    for (const CCursorCase& c : cases)
    {
        // A fresh set per row keeps one row's modes from leaking into the next.
        CCursorModes modes;
        c.set(modes);
        EXPECT_EQ(ChooseStageCursor(modes), c.cursor) << c.name;
    }
}
