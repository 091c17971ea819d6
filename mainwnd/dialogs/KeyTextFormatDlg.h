#pragma once

// The small dialogs that choose how keyframe text travels: "Export format" (to the clipboard or
// to a text file, with or without the layer offset) and "Import format" (from the clipboard or
// from a text file, applying the layer offset and angle or not). The caller sets the format and
// which boxes are allowed before the dialog opens and reads the results after OK. An allowed box
// starts ticked; a box that is not allowed is hidden and its result is 0.

#include <QDialog>

class QCheckBox;
class QComboBox;

enum KeyTextFormat
{
    KEY_TEXT_CLIPBOARD = 0,
    KEY_TEXT_FILE = 1,
};

class CKeyTextFormatDlg : public QDialog
{
    Q_OBJECT

public:
    QComboBox* FormatList() const { return m_formatList; }

    void accept() override;

    int m_format = KEY_TEXT_CLIPBOARD;

protected:
    CKeyTextFormatDlg(const QString& caption, const QString& prompt, const QString& clipboardItem,
                      const QString& fileItem, QWidget* parent);
    QCheckBox* AddBox(const QString& text);
    // Puts the format and the boxes in place; the derived dialog's boxes from its flags.
    virtual void InitBoxes() = 0;
    virtual void ReadBoxes() = 0;
    static void InitBox(QCheckBox* box, int allowed);
    static int BoxResult(const QCheckBox* box, int allowed);
    void showEvent(QShowEvent* event) override;

private:
    void InitControls();

    QComboBox* m_formatList = nullptr;
    bool m_initialised = false;
};

class CExportFormatDlg : public CKeyTextFormatDlg
{
    Q_OBJECT

public:
    explicit CExportFormatDlg(QWidget* parent = nullptr);

    QCheckBox* RemoveOffsetBox() const { return m_removeOffsetBox; }

    int m_removeOffset = 0;
    int m_offsetAllowed = 1;

protected:
    void InitBoxes() override;
    void ReadBoxes() override;

private:
    QCheckBox* m_removeOffsetBox;
};

class CImportFormatDlg : public CKeyTextFormatDlg
{
    Q_OBJECT

public:
    explicit CImportFormatDlg(QWidget* parent = nullptr);

    QCheckBox* ApplyOffsetBox() const { return m_applyOffsetBox; }
    QCheckBox* ApplyAngleBox() const { return m_applyAngleBox; }

    int m_applyOffset = 0;
    int m_offsetAllowed = 1;
    int m_applyAngle = 0;
    int m_angleAllowed = 1;

protected:
    void InitBoxes() override;
    void ReadBoxes() override;

private:
    QCheckBox* m_applyOffsetBox;
    QCheckBox* m_applyAngleBox;
};
