/*
 * Builds the contact dialog from two plain labels, the web and mail links and a single OK button
 * that only closes it. The links are kept as members so that callers can reach them through
 * WebLink and MailLink.
 */
#include "mainwnd/dialogs/ContactDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "mainwnd/dialogs/LinkLabel.h"

namespace
{

constexpr const char* kWebAddress = "https://corvath.example/sparvane";
constexpr const char* kMailAddress = "sparvane@corvath.example";

} // namespace

CContactDlg::CContactDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Contact Corvath"));
    auto* maker = new QLabel(QStringLiteral("Sparvane is made by Corvath."), this);
    auto* invitation = new QLabel(
        QStringLiteral("Questions, suggestions and bug reports are welcome.\nVisit our web site or write to us:"), this);
    // The web link opens its own text; the mail link writes a message to the address it shows.
    m_webLink = new CLinkLabel(QString::fromLatin1(kWebAddress), QString(), this);
    // The mailto: prefix goes only into the target, so the label still shows the bare address
    // while a click starts a message.
    m_mailLink = new CLinkLabel(QString::fromLatin1(kMailAddress),
                                QStringLiteral("mailto:") + QString::fromLatin1(kMailAddress), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(maker);
    layout->addWidget(invitation);
    layout->addWidget(m_webLink, 0, Qt::AlignLeft);
    layout->addWidget(m_mailLink, 0, Qt::AlignLeft);
    layout->addWidget(buttons);
    // Only accepted is connected because the box holds just OK; closing the window still rejects
    // through QDialog's own handling.
    connect(buttons, &QDialogButtonBox::accepted, this, &CContactDlg::accept);
}
