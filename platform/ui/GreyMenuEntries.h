#pragma once

// Lets the pointer and the arrow keys rest on a grey menu entry as on any other, so that the
// status bar shows its prompt too; choosing it still does nothing. Applies to every menu of the
// application, keeping its style otherwise. Call once the QApplication exists; later calls
// change nothing.
void LetGreyMenuEntriesBeHighlighted();
