#pragma once

#include <QStringList>
#include <string>

// Converts a file-type filter of the form "Images (*.bmp;*.png)|*.bmp;*.png|All Files (*.*)|*.*||"
// into Qt name filters, {"Images (*.bmp *.png)", "All Files (*)"}. Qt takes the patterns from
// the last parentheses of each entry, so they are rebuilt there from the pattern field, which is
// what the filter actually matches; "*.*" becomes "*" (on Linux "*.*" would miss names without
// a dot). Entries without patterns are dropped; an empty description ends the list.
QStringList ToQtNameFilters(const std::string& filter);
