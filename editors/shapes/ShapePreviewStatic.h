#pragma once

// A control that shows one shape frame over a checkerboard (RenderShapePreview). Its owner sets
// the frame with SetShownFrame; a right click offers "Show Alpha", which switches this control's
// checkerboard on or off.

#include <QWidget>

class QMenu;
class CTexture;

class CShapePreviewStatic : public QWidget
{
    Q_OBJECT

public:
    // `showAlpha` is the initial choice (the application's "ShowShapeAlpha" setting).
    explicit CShapePreviewStatic(int showAlpha, QWidget* parent = nullptr);

    // The frame to show (not owned; null shows none) and a repaint.
    void SetShownFrame(const CTexture* frame);
    const CTexture* ShownFrame() const { return m_shownFrame; }

    // Toggles m_showAlpha and repaints.
    void ToggleShowAlpha();
    // The context menu as it is shown at a right click: "Show Alpha", checked when m_showAlpha.
    QMenu* CreateContextMenu(QWidget* parent);

    int m_showAlpha;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const CTexture* m_shownFrame = nullptr;
};
