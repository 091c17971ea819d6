#pragma once

// The 16 x 16 pictures of a row's four switches, on and off, drawn in code.

#include <QPixmap>

#include "mainwnd/layers/LayerRows.h"

QPixmap LayerIconPixmap(LayerIcon icon, bool on);
