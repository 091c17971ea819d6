#include "mainwnd/frame/SplashScreen.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

CSplashScreen::CSplashScreen(QWidget* parent, std::function<bool()> stageReady,
                             std::function<void()> closed)
    // A window of the main window's, kept above that one only: above every window of the
    // desktop it would hide the messages of other programs and of later starts of this one.
    // It never takes the keyboard: the click that closes it would otherwise ask the window
    // manager to activate it on its way out, and an activation that lands after the close
    // leaves the program taking a window that is gone as its active one, so the next keys
    // and the next menu would go nowhere.
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_picture(DrawPicture()),
      m_stageReady(std::move(stageReady)),
      m_closed(std::move(closed))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::ArrowCursor);
}

QPixmap CSplashScreen::DrawPicture()
{
    QPixmap picture(kWidth, kHeight);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(10, 14, 40));
    sky.setColorAt(1, QColor(40, 20, 70));
    painter.fillRect(picture.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        const QPointF spark(20 + (i * 97) % (kWidth - 40), 20 + (i * 53) % (kHeight - 80));
        painter.setBrush(QColor(255, 200 - (i % 5) * 30, 80, 120 + (i % 4) * 30));
        painter.drawEllipse(spark, 1.5 + i % 3, 1.5 + i % 3);
    }
    QFont font = painter.font();
    font.setPointSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect().adjusted(0, 0, 0, -20), Qt::AlignHCenter | Qt::AlignBottom, "Sparvane");
    return picture;
}

void CSplashScreen::paintEvent(QPaintEvent*)
{
    QPainter(this).drawPixmap(0, 0, m_picture);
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

void CSplashScreen::CentreOverParent()
{
    QRect area;
    if (const QWidget* owner = parentWidget(); owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}

void CSplashScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    CentreOverParent();
    grabMouse();
    // Kept above the main window, which the window manager may put above it when it maps or
    // activates that window.
    if (QWidget* owner = parentWidget())
    {
        owner->window()->installEventFilter(this);
        if (QWindow* ownerWindow = owner->window()->windowHandle())
            ownerWindow->installEventFilter(this);
    }
}

bool CSplashScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose || event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        QTimer::singleShot(0, this, [this] { raise(); });
    return QWidget::eventFilter(watched, event);
}
