#pragma once

// The project tree's context menus: which one opens and which of its commands are offered.

struct CStageContent;

struct CHierarchyMenuState
{
    // The small menu of the keyframe text exchange alone, for the layer's offset and angle.
    bool keyTextMenu = false;
    // Move Up and Move Down are offered only while an emitter is selected.
    bool moveItems = false;
    bool moveUpEnabled = false;
    bool moveDownEnabled = false;
    bool propertiesEnabled = false;
};

// `layerEditing`: the stage edits the layer's offset or angle; `selectedCode`: the code of the
// chosen tree item (-1 none).
CHierarchyMenuState HierarchyMenuStateFor(const CStageContent& stage, bool layerEditing, int selectedCode);
