#pragma once

// Keeps every dialog of the program at least as wide as its title needs in the title bar: the
// title in bold beside the window's icon and the bar's buttons. Without it a window manager cuts
// the title of a dialog whose controls are narrower. Call once the QApplication exists; every
// dialog shown afterwards, and every later title of a shown dialog, follows the rule.
void KeepDialogTitlesWhole();
