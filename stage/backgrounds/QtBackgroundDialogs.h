#pragma once

// The layer-background command's dialogs as the running program shows them.

#include "stage/backgrounds/BackgroundCommand.h"

class QWidget;

class CQtBackgroundDialogs : public CBackgroundDialogs
{
public:
    explicit CQtBackgroundDialogs(QWidget* parent) : m_parent(parent) {}

    std::optional<CBackgroundImageChoice> EditBackground(const CBackgroundImageSettings& current) override;
    std::optional<std::string> ChooseBackgroundFile(const CFileDialogOptions& options) override;

private:
    QWidget* m_parent;
};
