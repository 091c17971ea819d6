#pragma once

// The start-up splash window: a 460 x 280 picture centred over the main window and kept above
// that window only, not above other programs' windows. It holds the mouse while it is up; a left
// click closes it, but only once the stage has painted, so an early click cannot uncover a
// half-built window.

#include <QPixmap>
#include <QWidget>
#include <functional>

class CSplashScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 280;

    // stageReady tells whether the stage has painted; closed runs when the splash goes away.
    CSplashScreen(QWidget* parent, std::function<bool()> stageReady, std::function<void()> closed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QPixmap DrawPicture();
    void CentreOverParent();

    QPixmap m_picture;
    std::function<bool()> m_stageReady;
    std::function<void()> m_closed;
};
