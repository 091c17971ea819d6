#pragma once

// A text shown as a hyperlink: coloured by its state (not yet opened, opened, under the mouse),
// underlined, sized to its text, with the link cursor and the target as its tool tip. A click
// hands the target to the desktop's URL handler.

#include <QColor>
#include <QCursor>
#include <QLabel>
#include <QString>

// The report of a link the desktop could not open.
extern const char* const kLinkOpenFailedText;

class CLinkLabel : public QLabel
{
    Q_OBJECT

public:
    // An empty url takes the text as the target; an empty text shows the url.
    CLinkLabel(const QString& text, const QString& url, QWidget* parent = nullptr);

    void SetURL(const QString& url);
    const QString& URL() const { return m_url; }
    void SetVisited(bool visited);
    bool IsVisited() const { return m_visited != 0; }
    // The colour the text is drawn in now.
    QColor TextColor() const;

    QColor m_linkColor{0, 0, 238};
    QColor m_visitedColor{85, 26, 139};
    QColor m_hoverColor;
    int m_overControl = 0;
    int m_visited = 0;
    int m_underline = 1;
    int m_adjustToFit = 1;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Opens the target; false when the desktop could not, which is then reported.
    bool GotoURL();
    void ApplyColor();
    void PositionWindow();

    QString m_url;
    QCursor m_linkCursor{Qt::PointingHandCursor};
    bool m_pressed = false;
};
