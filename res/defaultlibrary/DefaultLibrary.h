#pragma once

// The emitter library that ships with the program: a few emitters of each kind (point, line,
// ellipse, area) with shapes drawn in code. The build writes it as Default.sel.

class CGlintmoteApp;

// Replaces the application's library with the default one.
void BuildDefaultLibrary(CGlintmoteApp& app);
