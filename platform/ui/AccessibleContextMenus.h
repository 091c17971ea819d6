#pragma once

// Makes every open context menu a child of the application in the accessibility tree, where
// screen readers find it as they find the menu bar's menus. Call once the QApplication exists
// and before anything asks for the application's accessible interface.
void MakeContextMenusAccessible();
