#pragma once

// The shape tree's item images: a folder, and a shape by its first frame's colour and its
// count of frames.

#include <QIcon>

class CMultiTexture;

QIcon ShapeFolderIcon();
QIcon ShapeIcon(const CMultiTexture& shape);
