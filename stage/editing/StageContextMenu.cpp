/*
 * Builds the context menu for a right click on the stage. ChooseStageMenu first picks the menu id:
 * from the offset marker in layer offset mode, otherwise from the lead object's kind and hit code
 * through ObjectMenuId. It then takes that menu's full item list from MenuItems and edits it in
 * place through CMenuEditor, removing, greying or checking items from the inputs. The result is
 * returned by value; Find looks an item up by its command.
 */
#include "stage/editing/StageContextMenu.h"

#include <algorithm>
#include <utility>

#include "model/emitters/Emitter.h"
#include "model/geometry/HitCodes.h"

namespace
{

using Command = StageCommand;

// Returns the complete item list of each menu before any trimming; the third field true puts a
// separator before the item. Any other id, STAGE_MENU_NONE included, gives an empty list.
std::vector<CStageMenuItem> MenuItems(int id)
{
    switch (id)
    {
    case STAGE_MENU_BACKGROUND:
        return {{Command::BackgroundColor, "&Background Color"},
                {Command::Zoom, "&Zoom", true},
                {Command::ZoomToFit, "Zoom to &Fit"},
                {Command::Zoom100, "Zoom &100%"},
                {Command::Scroll, "&Scroll", true},
                {Command::ScrollRecenter, "Scroll &Recenter"},
                {Command::PasteAtClick, "&Paste", true}};
    case STAGE_MENU_OBJECT:
        return {{Command::Properties, "Properties"},
                {Command::AddPoint, "&Add Point", true},
                {Command::MakeEllipse, "Make &Ellipse"},
                {Command::MakePoint, "Make Poi&nt"},
                {Command::MakeArea, "Ma&ke Area"},
                {Command::Curved, "&Curved", true},
                {Command::Connected, "C&onnected"},
                {Command::AddToLibrary, "Add to &Library", true},
                {Command::RecordPosition, "&Record Position"},
                {Command::Replace, "Replace"},
                {Command::Cut, "Cut", true},
                {Command::Copy, "Copy"},
                {Command::PasteAtClick, "Paste"}};
    case STAGE_MENU_POINT:
        return {{Command::Properties, "&Properties"},
                {Command::AddPoint, "&Add Point", true},
                {Command::MovePoint, "&Move Point"},
                {Command::DeletePoint, "&Delete Point"},
                {Command::MakeEllipse, "Make &Ellipse", true},
                {Command::MakePoint, "Make Poi&nt"},
                {Command::Curved, "&Curved", true},
                {Command::Connected, "C&onnected"},
                {Command::AddToLibrary, "Add to &Library", true},
                {Command::RecordPosition, "&Record Position"}};
    case STAGE_MENU_RADIUS:
        return {{Command::Properties, "&Properties"},
                {Command::MakePoint, "Make Poi&nt", true},
                {Command::Curved, "&Curved", true},
                {Command::Connected, "C&onnected"},
                {Command::AddToLibrary, "Add to &Library", true},
                {Command::RecordPosition, "&Record Position"}};
    case STAGE_MENU_LAYER_OFFSET:
        return {{Command::Break, "&Break"}};
    default:
        return {};
    }
}

// A point or radius hit opens its special menu only if it matches the lead's kind. For example, a
// lead deflector with an emitter point hit breaks out of the switch and, since the hit is not
// HIT_NONE, gets the object menu. With no lead, the result is always the background menu, whatever
// the hit.
int ObjectMenuId(const CStageMenuInputs& in)
{
    switch (in.leadKind)
    {
    case StageObjectKind::Emitter:
        if (in.hit == HIT_EMITTER_LINE_POINT)
            return STAGE_MENU_POINT;
        if (in.hit == HIT_EMITTER_RADIUS_X || in.hit == HIT_EMITTER_RADIUS_Y)
            return STAGE_MENU_RADIUS;
        break;
    case StageObjectKind::Deflector:
        if (in.hit == HIT_DEFLECTOR_POINT)
            return STAGE_MENU_POINT;
        break;
    case StageObjectKind::Blocker:
        if (in.hit == HIT_BLOCKER_POINT)
            return STAGE_MENU_POINT;
        break;
    case StageObjectKind::None:
        return STAGE_MENU_BACKGROUND;
    }
    return in.hit == HIT_NONE ? STAGE_MENU_BACKGROUND : STAGE_MENU_OBJECT;
}

class CMenuEditor
{
public:
    explicit CMenuEditor(CStageMenu& menu) : m_menu(menu) {}

    // Only the first item with the command is removed, and a command the menu lacks changes
    // nothing. A removed item's separator passes to the next item. For example, removing Curved
    // from the point menu puts the separator before Connected. If the removed item was last, its
    // separator is dropped.
    void Remove(StageCommand command)
    {
        auto& items = m_menu.items;
        const auto found = std::find_if(items.begin(), items.end(), [&](const CStageMenuItem& item) {
            return item.command == command;
        });
        if (found == items.end())
            return;
        // The group keeps its separator when its first item goes.
        const bool separator = found->separatorBefore;
        const auto next = items.erase(found);
        if (separator && next != items.end())
            next->separatorBefore = true;
    }
    // This can only clear enabled and never set it again, so repeated calls add up: an item greyed
    // once stays greyed.
    void Grey(StageCommand command, bool grey)
    {
        if (CStageMenuItem* item = m_menu.Find(command))
            item->enabled = item->enabled && !grey;
    }
    // Unlike Grey, this overwrites the flag, so the last call wins.
    void Check(StageCommand command, bool check)
    {
        if (CStageMenuItem* item = m_menu.Find(command))
            item->checked = check;
    }

private:
    CStageMenu& m_menu;
};

// Paste stays out of the way of playback, the layer modes and recording.
bool PasteGreyed(const CStageMenuInputs& in, bool holdsSomething)
{
    // The caller chooses what counts as holding something: objects of the lead's kind on object
    // menus, or any objects on the background menu.
    return in.playing || in.layerOffsetMode || in.recordingArmed || !holdsSomething;
}

// Used for the object, point and radius menus. Removals of commands a menu does not have are
// no-ops, such as MakeArea on the radius menu.
void TrimObjectMenu(const CStageMenuInputs& in, CMenuEditor& menu)
{
    if (in.leadKind == StageObjectKind::Emitter)
    {
        switch (in.emitterShape)
        {
        case EMITTER_SHAPE_POINT:
            menu.Remove(Command::MakePoint);
            break;
        case EMITTER_SHAPE_ELLIPSE:
            menu.Remove(Command::AddPoint);
            menu.Remove(Command::MakeEllipse);
            break;
        case EMITTER_SHAPE_AREA:
            menu.Remove(Command::AddPoint);
            menu.Remove(Command::MakeArea);
            break;
        default:
            break;
        }
        menu.Check(Command::RecordPosition, in.recordPosition);
    }
    else
    {
        menu.Remove(Command::MakeEllipse);
        menu.Remove(Command::MakePoint);
        menu.Remove(Command::MakeArea);
        menu.Remove(Command::AddToLibrary);
        menu.Remove(Command::RecordPosition);
        // Delete Point is greyed below this count. A deflector with 3 points may lose one, but
        // with 2 it may not; a blocker needs at least 4.
        const int fewest = in.leadKind == StageObjectKind::Deflector ? 3 : 4;
        menu.Grey(Command::DeletePoint, in.pointCount < fewest);
    }
    // Without a position key at the current frame, the key commands are removed, not greyed.
    if (!in.key)
    {
        menu.Remove(Command::Curved);
        menu.Remove(Command::Connected);
    }
    else
    {
        menu.Check(Command::Curved, !in.keyLinear);
        menu.Check(Command::Connected, in.keyCurved);
        // Connected is usable only on a curved key that is not linear. It shows checked whenever
        // the key is curved, even when greyed.
        menu.Grey(Command::Connected, !in.keyCurved || in.keyLinear);
    }
    menu.Grey(Command::PasteAtClick, PasteGreyed(in, in.clipboardHoldsLeadKind));
}

} // namespace

const CStageMenuItem* CStageMenu::Find(StageCommand command) const
{
    for (const CStageMenuItem& item : items)
        if (item.command == command)
            return &item;
    return nullptr;
}

CStageMenuItem* CStageMenu::Find(StageCommand command)
{
    // Delegates to the const overload so that the search is written once. The pointer it returns
    // is to an item of this non-const menu's own vector.
    return const_cast<CStageMenuItem*>(std::as_const(*this).Find(command));
}

CStageMenu ChooseStageMenu(const CStageMenuInputs& in)
{
    CStageMenu menu;
    // On the offset marker with no key at the current frame, the menu comes back with id
    // STAGE_MENU_NONE and no items. Off the marker, the background menu is used, and its Paste is
    // greyed because layerOffsetMode is set.
    if (in.layerOffsetMode)
    {
        if (in.onOffsetMarker && !in.offsetKey)
            return menu;
        menu.id = in.onOffsetMarker ? STAGE_MENU_LAYER_OFFSET : STAGE_MENU_BACKGROUND;
    }
    else
        menu.id = ObjectMenuId(in);
    menu.items = MenuItems(menu.id);
    CMenuEditor editor(menu);
    switch (menu.id)
    {
    case STAGE_MENU_LAYER_OFFSET:
        // Break cannot be set at frame 0.
        editor.Grey(Command::Break, in.frame == 0);
        editor.Check(Command::Break, in.offsetKeyBreak);
        break;
    case STAGE_MENU_BACKGROUND:
        editor.Grey(Command::PasteAtClick, PasteGreyed(in, in.clipboardHoldsAny));
        break;
    default:
        TrimObjectMenu(in, editor);
        break;
    }
    return menu;
}
