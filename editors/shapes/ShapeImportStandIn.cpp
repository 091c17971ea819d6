#include "editors/shapes/ShapeImport.h"

#include <QMessageBox>

// Stands in for the import dialogs until they are built: every import is refused.
std::optional<std::vector<std::unique_ptr<CTexture>>> ImportShapeFrames(QWidget* parent, const CShapeImportRequest&)
{
    QMessageBox::information(parent, QStringLiteral("Sparvane"), QStringLiteral("Importing shapes is not available yet."));
    return std::nullopt;
}
