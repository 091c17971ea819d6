#pragma once

// The project tree's item images: one strip of 18 images, 12 by 13 pixels each, drawn here.

#include <QIcon>
#include <QPixmap>

#include <vector>

constexpr int kHierarchyIconWidth = 12;
constexpr int kHierarchyIconHeight = 13;

// The whole strip, image i at x = 12 i.
QPixmap HierarchyIconStrip();
// The strip cut into its images, in strip order.
std::vector<QIcon> HierarchyIcons();
