#pragma once

// The stage as the screen shows it, for tests that compare what the user sees before and after a
// command.

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

// The widget's rectangle read from the screen once it has stayed the same through several rounds
// of the window's events; a null picture when it kept changing.
inline QImage SettledScreenPicture(const QWidget& widget)
{
    constexpr int kSettledRounds = 5;
    constexpr int kRoundMs = 20;
    constexpr int kMostRounds = 500;
    auto grab = [&widget] {
        const QPoint corner = widget.mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, corner.x(), corner.y(), widget.width(), widget.height())
            .toImage();
    };
    QImage shown = grab();
    int unchanged = 0;
    for (int round = 0; round < kMostRounds && unchanged < kSettledRounds; ++round)
    {
        QTest::qWait(kRoundMs);
        const QImage now = grab();
        unchanged = now == shown ? unchanged + 1 : 0;
        shown = now;
    }
    return unchanged < kSettledRounds ? QImage() : shown;
}

// How many pixels of two pictures of one size differ; -1 for pictures of different sizes.
inline int PixelsApart(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}
