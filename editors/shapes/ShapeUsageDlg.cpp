/*
 * Lists the emitter types that use a shape, grouped under their emitter folders. The constructor
 * only builds the widgets; each showEvent rebuilds the tree from the held folder reference through
 * ListUsers, so m_shapeToFind must be set before the dialog shows.
 */
#include "editors/shapes/ShapeUsageDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"

namespace
{
// Matches by pointer, on any particle type of the emitter type.
bool UsesShape(const CEmitterType& emitterType, const CMultiTexture* shape)
{
    return std::any_of(emitterType.m_particleTypes.begin(), emitterType.m_particleTypes.end(),
                       [shape](const auto& particleType) { return particleType->m_shape == shape; });
}
} // namespace

CShapeUsageDlg::CShapeUsageDlg(const std::vector<std::unique_ptr<CEmitterGroup>>& emitterFolders, QWidget* parent)
    : QDialog(parent), m_emitterFolders(emitterFolders)
{
    setWindowTitle(QStringLiteral("Shape Usage"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Used in these library emitters:"), this));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("usageTree"));
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree);
    m_totalText = new QLabel(this);
    m_totalText->setObjectName(QStringLiteral("totalText"));
    layout->addWidget(m_totalText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CShapeUsageDlg::accept);
    layout->addWidget(buttons);
}

void CShapeUsageDlg::showEvent(QShowEvent* event)
{
    ListUsers();
    QDialog::showEvent(event);
}

void CShapeUsageDlg::ListUsers()
{
    m_tree->clear();
    int count = 0;
    for (const auto& folder : m_emitterFolders)
    {
        QTreeWidgetItem* folderItem = nullptr;
        for (const auto& emitterType : folder->m_emitterTypes)
        {
            // A null shape lists nothing and shows 0 total.
            if (m_shapeToFind == nullptr || !UsesShape(*emitterType, m_shapeToFind))
                continue;
            // A folder's item is made only at its first match, so folders with no users never
            // appear.
            if (folderItem == nullptr)
                folderItem = new QTreeWidgetItem(m_tree, {QString::fromStdString(folder->m_name)});
            new QTreeWidgetItem(folderItem, {QString::fromStdString(emitterType->m_name)});
            folderItem->setExpanded(true);
            // Each emitter type counts once, however many of its particle types use the shape.
            ++count;
        }
    }
    m_totalText->setText(QStringLiteral("%1 total").arg(count));
}
