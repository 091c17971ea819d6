#pragma once

// Dialogs laid out once, at the size of everything they can show: a hidden control keeps its
// space, so showing and hiding controls (or whole pages of a tab widget) neither moves the
// others nor resizes the window.

class QLayout;

// Every widget in `layout`, in its nested layouts, in the layouts of those widgets and of the
// pages of tab widgets among them keeps its space while hidden.
void KeepSpaceOfHiddenWidgets(QLayout& layout);
