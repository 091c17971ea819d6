#include "mainwnd/frame/SplashScreen.h"

#include <QMouseEvent>
#include <QPainter>

CSplashScreen::CSplashScreen(QWidget* parent, std::function<bool()> stageReady,
                             std::function<void()> closed)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_stageReady(std::move(stageReady)),
      m_closed(std::move(closed))
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(400, 240);
}

void CSplashScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(10, 14, 40));
    sky.setColorAt(1, QColor(40, 20, 70));
    painter.fillRect(rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 60; ++i) {
        const QPointF spark(20 + (i * 97) % (width() - 40), 20 + (i * 53) % (height() - 80));
        painter.setBrush(QColor(255, 200 - (i % 5) * 30, 80, 120 + (i % 4) * 30));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(spark, 1.5 + i % 3, 1.5 + i % 3);
    }
    QFont font = painter.font();
    font.setPointSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect().adjusted(0, 0, 0, -20), Qt::AlignHCenter | Qt::AlignBottom, "Sparvane");
}

void CSplashScreen::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_stageReady())
        return;
    releaseMouse();
    close();
    if (m_closed)
        m_closed();
}

void CSplashScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    grabMouse();
}
