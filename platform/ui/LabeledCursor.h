#pragma once

// Builds cursors that carry a short text label, such as the zoom factor beside the zoom cursor:
// the base cursor's image with the label drawn in white with a black shadow one pixel right and
// down. The label area is given relative to the base cursor's hot spot; the cursor's image
// covers the base cursor and the label area, at most 32 x 32 pixels.

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <optional>
#include <string>

class CLabeledCursor
{
public:
    // Takes the hot spot and image of a pixmap cursor. Returns 0 when the cursor has no pixmap
    // (a system shape or a bitmap cursor), 1 otherwise.
    int Init(const QCursor& base);
    // The label rectangle relative to the hot spot. Returns 0 before a successful Init, else 1.
    int SetLabelArea(int x, int y, int width, int height);
    // The labelled cursor, or nothing until Init and SetLabelArea have succeeded.
    std::optional<QCursor> Build(const std::string& text) const;

    // The label font's line height in pixels; 0 before a successful Init.
    int TextHeight() const { return m_textHeight; }

private:
    QImage m_baseImage;
    QPoint m_baseHotSpot;
    QFont m_font;
    int m_textHeight = 0;
    QSize m_workSize;
    // Positions inside the work image.
    QPoint m_hotSpot;
    QPoint m_basePosition;
    QPoint m_labelPosition;
};
