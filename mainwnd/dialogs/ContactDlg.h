#pragma once

// "Contact Corvath": the maker's contact details with the web site and the e-mail address as
// links.

#include <QDialog>

class CLinkLabel;

class CContactDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CContactDlg(QWidget* parent = nullptr);

    CLinkLabel* WebLink() const { return m_webLink; }
    CLinkLabel* MailLink() const { return m_mailLink; }

private:
    CLinkLabel* m_webLink = nullptr;
    CLinkLabel* m_mailLink = nullptr;
};
