#pragma once

// The one-line prompts that the status bar shows while an entry of the stage's context menus is
// highlighted.

#include "stage/editing/StageContextMenu.h"

const char* StageCommandPrompt(StageCommand command);
