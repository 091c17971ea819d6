#pragma once

// The library editor: the Emitter Properties dialog on the whole emitter library, on the
// library's selected emitter. The library is kept in memory, in its file's layout, while the
// dialog is open, and read back on Cancel.

struct CLibraryExchangeContext;

// Runs the editor once. OK writes the library under its own name; Cancel brings back the
// library, its selection and its modified flag as they were.
void EditStyleLibrary(CLibraryExchangeContext& context);
