#pragma once

// The small picture buttons beside the editors' trees (new and delete of folders, emitters,
// particle types and shapes, export, where used): their pictures, drawn in code, and the
// buttons themselves.

#include <QIcon>

class QPushButton;
class QString;
class QWidget;

enum class SmallButtonPicture
{
    NewFolder, DeleteFolder, NewEmitter, DeleteEmitter, NewParticleType, DeleteParticleType,
    NewShape, DeleteShape, ExportShape, WhereUsed,
};

constexpr int kSmallButtonIconSize = 16;

QIcon SmallButtonIcon(SmallButtonPicture picture);

// A button showing the picture, with the tip as its tooltip and accessible name. It takes no
// keyboard focus and is never the default button, so Space and Enter typed after a click go on
// to the focused control and to the dialog's default button, never to it.
QPushButton* NewSmallButton(SmallButtonPicture picture, const QString& tip, QWidget* parent);
