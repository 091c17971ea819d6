#pragma once

// The start-up splash window. It holds the mouse while it is up; a left click closes it, but
// only once the stage has painted, so an early click cannot uncover a half-built window.

#include <QWidget>
#include <functional>

class CSplashScreen : public QWidget
{
    Q_OBJECT

public:
    // stageReady tells whether the stage has painted; closed runs when the splash goes away.
    CSplashScreen(QWidget* parent, std::function<bool()> stageReady, std::function<void()> closed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::function<bool()> m_stageReady;
    std::function<void()> m_closed;
};
