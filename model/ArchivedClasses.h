#pragma once

// Makes every class that project and library files may name known to reading. Called once at
// start-up, before the first file is read, by the program and by every test program of the
// model and above.
void RegisterArchivedClasses();
