#pragma once

// The stage's context menus: which of the five a right click opens, and which of its items are
// there, greyed or checked, from what lies under the click and the editing state.

#include <vector>

#include "stage/editing/StageEditor.h"

// The menus, by what they are opened on.
enum StageMenuId
{
    STAGE_MENU_NONE = 0,
    STAGE_MENU_BACKGROUND = 213,
    STAGE_MENU_OBJECT = 217,
    STAGE_MENU_POINT = 218,
    STAGE_MENU_RADIUS = 219,
    STAGE_MENU_LAYER_OFFSET = 300,
};

// The commands of the menus' items.
enum class StageCommand
{
    Properties,
    AddPoint,
    MovePoint,
    DeletePoint,
    MakeEllipse,
    MakePoint,
    MakeArea,
    Curved,
    Connected,
    AddToLibrary,
    RecordPosition,
    Replace,
    Cut,
    Copy,
    PasteAtClick,
    BackgroundColor,
    Zoom,
    ZoomToFit,
    Zoom100,
    Scroll,
    ScrollRecenter,
    Break,
};

struct CStageMenuItem
{
    StageCommand command;
    // With its mnemonic ("&").
    const char* caption;
    bool separatorBefore = false;
    bool enabled = true;
    bool checked = false;
};

struct CStageMenu
{
    int id = STAGE_MENU_NONE;
    std::vector<CStageMenuItem> items;

    const CStageMenuItem* Find(StageCommand command) const;
    CStageMenuItem* Find(StageCommand command);
};

// What the choice looks at.
struct CStageMenuInputs
{
    bool layerOffsetMode = false;
    // Layer offset mode: the click is on the offset marker, and the offset key at the current
    // frame, if any, with its Break flag.
    bool onOffsetMarker = false;
    bool offsetKey = false;
    bool offsetKeyBreak = false;
    int frame = 0;

    // The lead object and the code its hit test gave at the click.
    StageObjectKind leadKind = StageObjectKind::None;
    int hit = 0;
    int emitterShape = 0;
    // A deflector's or blocker's points.
    int pointCount = 0;
    // The lead's position key at the current frame, if any.
    bool key = false;
    bool keyLinear = false;
    bool keyCurved = false;
    bool recordPosition = false;

    bool playing = false;
    bool recordingArmed = false;
    // Whether the stage's clipboard holds objects of the lead's kind, and any at all.
    bool clipboardHoldsLeadKind = false;
    bool clipboardHoldsAny = false;
};

CStageMenu ChooseStageMenu(const CStageMenuInputs& inputs);
