/*
 * Points the application's library name and folder at a chosen file, then loads or saves through
 * the application, putting the previous name and folder back when that fails; a successful load
 * also picks a new selection from the last non-empty folders.
 */
#include "editors/library/LibraryFileCommands.h"

#include <QFileInfo>

#include "model/drawing/TextureGroup.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"

namespace
{
// Points the application at the library file `path` and gives back what it pointed at.
class CLibraryFileSwitch
{
public:
    CLibraryFileSwitch(CGlintmoteApp& app, const std::string& path)
        : m_app(app), m_oldName(app.m_libraryName), m_oldPath(app.m_libraryPath)
    {
        // completeBaseName drops only the last suffix, so sparks.fx.lib gives the name sparks.fx;
        // the folder keeps a trailing slash.
        const QFileInfo file(QString::fromStdString(path));
        app.m_libraryName = file.completeBaseName().toStdString();
        app.m_libraryPath = file.absolutePath().toStdString() + "/";
    }
    void Revert()
    {
        m_app.m_libraryName = m_oldName;
        m_app.m_libraryPath = m_oldPath;
    }

private:
    CGlintmoteApp& m_app;
    std::string m_oldName;
    std::string m_oldPath;
};

// Scans from the last folder back; gives -1 when every folder is empty or there are no folders.
template <typename Folders, typename Count>
int LastFolderHolding(const Folders& folders, Count count)
{
    for (int f = static_cast<int>(folders.size()) - 1; f >= 0; --f)
        if (count(*folders[f]) > 0)
            return f;
    return -1;
}
} // namespace

bool LoadLibraryFile(CGlintmoteApp& app, const std::string& path)
{
    CLibraryFileSwitch file(app, path);
    if (!app.LoadEmitterLibrary())
    {
        file.Revert();
        return false;
    }
    const int folder =
        LastFolderHolding(app.m_emitterFolders, [](const CEmitterGroup& g) { return g.m_emitterTypes.size(); });
    app.m_selectedLibraryFolder = folder;
    app.m_selectedLibraryEmitter = folder < 0 ? -1 : 0;
    const int shapeFolder =
        LastFolderHolding(app.m_shapeFolders, [](const CTextureGroup& g) { return g.m_shapes.size(); });
    app.m_selectedShapeFolder = shapeFolder;
    app.m_selectedShape = shapeFolder < 0 ? -1 : 0;
    return true;
}

bool SaveLibraryFileAs(CGlintmoteApp& app, const std::string& path)
{
    CLibraryFileSwitch file(app, path);
    // Nothing reverts on success, so the new name and folder stay.
    if (app.SaveEmitterLibrary())
        return true;
    file.Revert();
    return false;
}
