#pragma once

// A box filled with one colour. Where the colour is the user's to choose, a click opens the
// Choose Color dialog on it and OK takes the chosen colour.

#include <QWidget>
#include <functional>

class CChooseColorDlg;

class CColorSwatch : public QWidget
{
    Q_OBJECT

public:
    explicit CColorSwatch(QWidget* parent = nullptr);

    void SetColor(QRgb color);
    QRgb Color() const { return m_color; }

    // A click opens the Choose Color dialog through `runDialog`, which returns true for OK;
    // without one the dialog runs modally.
    void ChooseOnClick(std::function<bool(CChooseColorDlg&)> runDialog = {});

signals:
    // The dialog of a click ended with OK: the swatch shows the colour chosen.
    void ColorChosen(int red, int green, int blue);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRgb m_color = 0xFF000000u;
    bool m_choosesOnClick = false;
    std::function<bool(CChooseColorDlg&)> m_runDialog;
};
