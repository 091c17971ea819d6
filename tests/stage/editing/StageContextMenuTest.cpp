// Which context menu a right click opens and which of its items are there, greyed or checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/emitters/Emitter.h"
#include "model/geometry/HitCodes.h"
#include "stage/editing/StageContextMenu.h"

namespace
{

// Each item as its caption, with " (grey)" and " (check)" where they apply.
std::vector<std::string> Items(const CStageMenu& menu)
{
    // Grey is added before check, which gives "&Break (grey) (check)" in the offset test.
    std::vector<std::string> items;
    for (const CStageMenuItem& item : menu.items)
    {
        std::string text = item.caption;
        if (!item.enabled)
            text += " (grey)";
        if (item.checked)
            text += " (check)";
        items.push_back(text);
    }
    return items;
}

// A lead emitter of the shape hit on its body, with a straight key at the current frame and
// something of its kind on the clipboard.
CStageMenuInputs EmitterHit(int shape, int hit = HIT_EMITTER)
{
    // Defaults to a body hit at frame 5 on a lead emitter with a straight key there. The clipboard
    // holds both the lead's kind and something, so Paste starts enabled.
    CStageMenuInputs in;
    in.leadKind = StageObjectKind::Emitter;
    in.emitterShape = shape;
    in.hit = hit;
    in.key = true;
    in.keyLinear = true;
    in.clipboardHoldsLeadKind = true;
    in.clipboardHoldsAny = true;
    in.frame = 5;
    return in;
}

// Starts from the emitter defaults with a point shape, then swaps the lead kind and sets the point
// count. The expectations show that a deflector or blocker lead gets no shape items from the
// leftover emitter shape.
CStageMenuInputs PolylineHit(StageObjectKind kind, int hit, int points)
{
    CStageMenuInputs in = EmitterHit(EMITTER_SHAPE_POINT, hit);
    in.leadKind = kind;
    in.pointCount = points;
    return in;
}

using Strings = std::vector<std::string>;

} // namespace

// A shape's menu never offers "Make" of its own shape. Line and point offer Add Point, and a line
// offers all three Make items. Every shape shares the same tail, where Connected is grey because
// the key is straight.
TEST(StageContextMenuTest, AnEmittersShapeDecidesWhichShapeItemsItsObjectMenuOffers)
{
    const Strings common{"Properties"};
    const Strings tail{"&Curved", "C&onnected (grey)", "Add to &Library", "&Record Position", "Replace", "Cut",
                       "Copy", "Paste"};
    // Builds common + shape items + tail in that order, so each case lists only its middle part.
    auto expect = [&](std::initializer_list<const char*> shapeItems) {
        Strings items = common;
        items.insert(items.end(), shapeItems.begin(), shapeItems.end());
        items.insert(items.end(), tail.begin(), tail.end());
        return items;
    };
    struct Case
    {
        int shape;
        Strings items;
    };
    const Case cases[] = {
        {EMITTER_SHAPE_LINE, expect({"&Add Point", "Make &Ellipse", "Make Poi&nt", "Ma&ke Area"})},
        {EMITTER_SHAPE_POINT, expect({"&Add Point", "Make &Ellipse", "Ma&ke Area"})},
        {EMITTER_SHAPE_ELLIPSE, expect({"Make Poi&nt", "Ma&ke Area"})},
        {EMITTER_SHAPE_AREA, expect({"Make &Ellipse", "Make Poi&nt"})},
    };
    for (const Case& c : cases)
    {
        // The shape code is streamed on failure to show which case broke.
        const CStageMenu menu = ChooseStageMenu(EmitterHit(c.shape));
        EXPECT_EQ(STAGE_MENU_OBJECT, menu.id) << c.shape;
        EXPECT_EQ(c.items, Items(menu)) << c.shape;
    }
}

// A hit on a line point opens the point menu, whose Properties caption has an accelerator. Both
// radius handles open the radius menu. No hit, or default inputs, opens the background menu.
TEST(StageContextMenuTest, TheHitCodeChoosesThePointAndRadiusMenus)
{
    const CStageMenu point = ChooseStageMenu(EmitterHit(EMITTER_SHAPE_LINE, HIT_EMITTER_LINE_POINT));
    EXPECT_EQ(STAGE_MENU_POINT, point.id);
    EXPECT_EQ((Strings{"&Properties", "&Add Point", "&Move Point", "&Delete Point", "Make &Ellipse", "Make Poi&nt",
                       "&Curved", "C&onnected (grey)", "Add to &Library", "&Record Position"}),
              Items(point));
    for (int hit : {HIT_EMITTER_RADIUS_X, HIT_EMITTER_RADIUS_Y})
    {
        const CStageMenu radius = ChooseStageMenu(EmitterHit(EMITTER_SHAPE_ELLIPSE, hit));
        EXPECT_EQ(STAGE_MENU_RADIUS, radius.id);
        EXPECT_EQ((Strings{"&Properties", "Make Poi&nt", "&Curved", "C&onnected (grey)", "Add to &Library",
                           "&Record Position"}),
                  Items(radius));
    }
    EXPECT_EQ(STAGE_MENU_BACKGROUND, ChooseStageMenu(EmitterHit(EMITTER_SHAPE_LINE, HIT_NONE)).id);
    // Default inputs: no lead kind, no hit, nothing held.
    CStageMenuInputs nothing;
    EXPECT_EQ(STAGE_MENU_BACKGROUND, ChooseStageMenu(nothing).id);
}

// A deflector's object menu has no shape, Library or Record Position items. Its point menu also
// drops Replace, Cut, Copy and Paste. Delete Point is grey at 2 deflector points or 3 blocker
// points and enabled at one more.
TEST(StageContextMenuTest, DeflectorsAndBlockersOfferNeitherShapesNorLibraryNorRecording)
{
    EXPECT_EQ((Strings{"Properties", "&Add Point", "&Curved", "C&onnected (grey)", "Replace", "Cut", "Copy", "Paste"}),
              Items(ChooseStageMenu(PolylineHit(StageObjectKind::Deflector, HIT_DEFLECTOR, 2))));

    struct Case
    {
        StageObjectKind kind;
        int hit;
        int points;
        bool deleteGrey;
    };
    const Case cases[] = {
        {StageObjectKind::Deflector, HIT_DEFLECTOR_POINT, 2, true},
        {StageObjectKind::Deflector, HIT_DEFLECTOR_POINT, 3, false},
        {StageObjectKind::Blocker, HIT_BLOCKER_POINT, 3, true},
        {StageObjectKind::Blocker, HIT_BLOCKER_POINT, 4, false},
    };
    for (const Case& c : cases)
    {
        const CStageMenu menu = ChooseStageMenu(PolylineHit(c.kind, c.hit, c.points));
        EXPECT_EQ(STAGE_MENU_POINT, menu.id);
        // Only Delete Point changes between the cases; the rest of the point menu is the same.
        const std::string deleteItem = c.deleteGrey ? "&Delete Point (grey)" : "&Delete Point";
        EXPECT_EQ((Strings{"&Properties", "&Add Point", "&Move Point", deleteItem, "&Curved", "C&onnected (grey)"}),
                  Items(menu))
            << c.points;
    }
}

TEST(StageContextMenuTest, TheKeyAtTheCurrentFrameDecidesCurvedAndConnected)
{
    // Keeps only the items whose captions start with "&Curved" or "C&onnected" (find returns 0),
    // so each case compares just these two.
    auto handleItems = [](bool key, bool linear, bool curved) {
        CStageMenuInputs in = EmitterHit(EMITTER_SHAPE_ELLIPSE, HIT_EMITTER_RADIUS_X);
        in.key = key;
        in.keyLinear = linear;
        in.keyCurved = curved;
        Strings items;
        for (const std::string& item : Items(ChooseStageMenu(in)))
            if (item.find("&Curved") == 0 || item.find("C&onnected") == 0)
                items.push_back(item);
        return items;
    };
    // With no key at the current frame, neither item appears.
    EXPECT_EQ((Strings{}), handleItems(false, true, false));
    // A straight key gives Curved unchecked and Connected grey.
    EXPECT_EQ((Strings{"&Curved", "C&onnected (grey)"}), handleItems(true, true, false));
    // A curved key that is not straight checks both items.
    EXPECT_EQ((Strings{"&Curved (check)", "C&onnected (check)"}), handleItems(true, false, true));
    // Connected broken: the handles move on their own.
    EXPECT_EQ((Strings{"&Curved (check)", "C&onnected (grey)"}), handleItems(true, false, false));
}

// The armed flag alone checks the item; Find is expected to return the item, since it is read at
// once.
TEST(StageContextMenuTest, RecordPositionIsCheckedWhileItsEmitterIsArmed)
{
    CStageMenuInputs in = EmitterHit(EMITTER_SHAPE_POINT);
    in.recordPosition = true;
    EXPECT_TRUE(ChooseStageMenu(in).Find(StageCommand::RecordPosition)->checked);
}

// Paste is checked on both the object and the background menu. It starts enabled, so each disabled
// result comes from that one change: playing, recording armed, or an empty clipboard.
TEST(StageContextMenuTest, PasteIsGreyWhileItCannotRun)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, filled by lambdas that capture nothing.
        void (*change)(CStageMenuInputs&);
    };
    const Case cases[] = {
        {"playing", [](CStageMenuInputs& in) { in.playing = true; }},
        {"armed", [](CStageMenuInputs& in) { in.recordingArmed = true; }},
        {"nothing held", [](CStageMenuInputs& in) {
             in.clipboardHoldsLeadKind = false;
             in.clipboardHoldsAny = false;
         }},
    };
    for (const Case& c : cases)
    {
        CStageMenuInputs object = EmitterHit(EMITTER_SHAPE_POINT);
        CStageMenuInputs background = EmitterHit(EMITTER_SHAPE_POINT, HIT_NONE);
        // The baseline checks make sure the later false results are caused by the change alone.
        EXPECT_TRUE(ChooseStageMenu(object).Find(StageCommand::PasteAtClick)->enabled) << c.name;
        EXPECT_TRUE(ChooseStageMenu(background).Find(StageCommand::PasteAtClick)->enabled) << c.name;
        c.change(object);
        c.change(background);
        EXPECT_FALSE(ChooseStageMenu(object).Find(StageCommand::PasteAtClick)->enabled) << c.name;
        EXPECT_FALSE(ChooseStageMenu(background).Find(StageCommand::PasteAtClick)->enabled) << c.name;
    }
    // An object's menu pastes its own kind; the background's anything.
    CStageMenuInputs otherKind = EmitterHit(EMITTER_SHAPE_POINT);
    // The clipboard still holds something, just not the lead's kind.
    otherKind.clipboardHoldsLeadKind = false;
    EXPECT_FALSE(ChooseStageMenu(otherKind).Find(StageCommand::PasteAtClick)->enabled);
    // Moving the click off the object makes the background menu, which only needs
    // clipboardHoldsAny.
    otherKind.hit = HIT_NONE;
    EXPECT_TRUE(ChooseStageMenu(otherKind).Find(StageCommand::PasteAtClick)->enabled);
}

// In offset mode a click on the marker with an offset key offers only Break. It is checked when
// the key breaks and grey at frame 0. Without a key there is no menu at all. Off the marker, the
// background menu's Paste is grey even though the clipboard holds something.
TEST(StageContextMenuTest, InLayerOffsetModeTheMarkerOffersBreakAndElsewhereTheBackgroundMenu)
{
    CStageMenuInputs in;
    in.layerOffsetMode = true;
    in.clipboardHoldsAny = true;
    in.frame = 12;
    in.onOffsetMarker = true;
    in.offsetKey = true;
    EXPECT_EQ((Strings{"&Break"}), Items(ChooseStageMenu(in)));
    in.offsetKeyBreak = true;
    EXPECT_EQ((Strings{"&Break (check)"}), Items(ChooseStageMenu(in)));
    in.frame = 0;
    EXPECT_EQ((Strings{"&Break (grey) (check)"}), Items(ChooseStageMenu(in)));
    in.offsetKey = false;
    // Without an offset key at the marker, no menu is chosen and the item list is empty.
    EXPECT_EQ(STAGE_MENU_NONE, ChooseStageMenu(in).id);
    EXPECT_TRUE(ChooseStageMenu(in).items.empty());

    in.onOffsetMarker = false;
    const CStageMenu background = ChooseStageMenu(in);
    EXPECT_EQ(STAGE_MENU_BACKGROUND, background.id);
    EXPECT_EQ((Strings{"&Background Color", "&Zoom", "Zoom to &Fit", "Zoom &100%", "&Scroll", "Scroll &Recenter",
                       "&Paste (grey)"}),
              Items(background));
}
