#pragma once

// The preview area of Open dialogs for pictures: the picture fitted into the area on white, or
// a cross without one.

#include <string>

#include <QRect>
#include <QSize>
#include <QWidget>

#include "stage/previews/Dib.h"

class CDibStatic : public QWidget
{
    Q_OBJECT

public:
    explicit CDibStatic(QWidget* parent = nullptr);

    // Loads the picture and repaints. A file that does not load leaves the picture shown before.
    bool LoadDib(const std::string& path);
    // Drops the picture: the area shows the cross.
    void FreeDib();
    const CDib& Dib() const { return m_dib; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CDib m_dib;
};

// Where a picture is drawn in a preview area of the given size, inside its one-pixel border:
// unscaled and centred when it is smaller both ways, else scaled down to the border's width or
// height, whichever keeps all of it inside, and centred the other way. Empty when nothing fits.
QRect PreviewPlacement(const QSize& area, const QSize& picture);
