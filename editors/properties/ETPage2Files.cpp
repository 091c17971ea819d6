// The shape page's file commands: importing new shapes and exporting a shape's frames.

#include "editors/properties/ETPage2.h"

#include <QFileInfo>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "editors/properties/PreviewPause.h"
#include "editors/shapes/DragTreeCtrl.h"
#include "editors/shapes/ShapeExport.h"
#include "editors/shapes/ShapeFrames.h"
#include "editors/shapes/ShapeSequence.h"
#include "editors/shapes/ShapeTreeIcons.h"
#include "model/OwnedArrays.h"
#include "model/drawing/TextureGroup.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/Ui.h"
#include "stage/output/OutputFormulas.h"
#include "stage/output/TifOptionsDlg.h"
#include "stage/previews/PreviewFileDlg.h"

namespace
{

// Each filter is a run of description and pattern pairs split by '|' and closed by '||'; each
// extensions string lists the same entries in the same order.
const char* const kImportFilter =
    "All Supported Formats|*.avi;*.bmp;*.cmp;*.jpg;*.pct;*.png;*.psd;*.tga;*.tif|AVI files (*.AVI)|*.avi|"
    "BMP files (*.BMP)|*.bmp|CMP files (*.CMP)|*.cmp|JPG files (*.JPG)|*.jpg|PCT files (*.PCT)|*.pct|"
    "PNG files (*.PNG)|*.png|PSD files (*.PSD)|*.psd|TGA files (*.TGA)|*.tga|TIF files (*.TIF)|*.tif||";
const char* const kImportExtensions = "avi;bmp;cmp;jpg;pct;png;psd;tga;tif|avi|bmp|cmp|jpg|pct|png|psd|tga|tif||";
const char* const kExportFilter =
    "All Supported Formats|*.bmp;*.tga;*.tif|BMP files (*.BMP)|*.bmp|TGA files (*.TGA)|*.tga|TIF files (*.TIF)|*.tif||";
const char* const kExportExtensions = "bmp;tga;tif|bmp|tga|tif||";

// RequestFor compares the remaining chosen files with the found sequence by their absolute paths.
std::string AbsolutePath(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

// Used when no chooseImportFiles link is set. `several` switches between choosing many existing
// files and choosing one, and a cancelled dialog gives an empty list.
std::vector<std::string> ChooseFilesWithPreview(QWidget* parent, bool several)
{
    CFileDialogOptions options;
    options.filter = kImportFilter;
    options.defaultExtension = kImportExtensions;
    CPreviewFileDlg dialog(options, parent);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    std::vector<std::string> files;
    if (dialog.exec() == QDialog::Accepted)
        for (const QString& file : dialog.selectedFiles())
            files.push_back(file.toStdString());
    return files;
}

// The files to import as one shape, starting from `file`: a movie alone, or the numbered
// sequence it belongs to when the user takes it; the sequence's files leave `remaining`.
CShapeImportRequest RequestFor(const std::string& file, std::deque<std::string>& remaining)
{
    CShapeImportRequest request;
    request.files = {file};
    // The suffix is lowered first, so ".AVI" is also taken as a movie, and a movie skips the
    // sequence search.
    if (QFileInfo(QString::fromStdString(file)).suffix().toLower() == u"avi")
    {
        request.isMovie = true;
        return request;
    }
    std::vector<std::string> sequence = FindImageSequence(file);
    // A found sequence of fewer than two files is imported as a single picture.
    if (sequence.size() < 2)
        return request;
    char question[1024];
    // snprintf cuts a very long file name to fit the buffer rather than writing past it.
    std::snprintf(question, sizeof question,
                  "%s  appears to be part of\na sequence of  %d  files.\n\nDo you want to use\nthe sequence?",
                  QFileInfo(QString::fromStdString(file)).fileName().toStdString().c_str(),
                  static_cast<int>(sequence.size()));
    if (CurrentUi().AskYesNo(question) != Answer::Yes)
        return request;
    // When the user takes the sequence, the other chosen files in it are removed from `remaining`,
    // so they are not imported again as shapes of their own. For example, choosing a001.png,
    // a002.png and b.png, where the sequence runs a001 to a010, leaves only b.png to import.
    remaining.erase(std::remove_if(remaining.begin(), remaining.end(),
                                   [&sequence](const std::string& other) {
                                       return std::find(sequence.begin(), sequence.end(), AbsolutePath(other)) !=
                                              sequence.end();
                                   }),
                    remaining.end());
    request.files = std::move(sequence);
    return request;
}

} // namespace

void CETPage2::OnAddShape()
{
    // OnAddShape imports into the selected library folder, while OnNewShape replaces the selected
    // particle type's project shape. OnNewShape clears the flag again afterwards so that later
    // imports go to the library.
    m_dontAddToLibrary = 0;
    Import();
}

void CETPage2::OnNewShape()
{
    m_dontAddToLibrary = 1;
    Import();
    m_dontAddToLibrary = 0;
    SelectPlace(0, -1);
}

void CETPage2::Import()
{
    // Particle-type mode needs a selected type, and library mode needs the selected folder index
    // to name a folder; without one, no dialog is shown.
    if (m_dontAddToLibrary ? !(m_particleTypeSelected && m_particleType)
                           : !ElementAt(m_app.m_shapeFolders, m_app.m_selectedShapeFolder))
        return;
    CPreviewPause pause(Preview());
    // Only library imports may choose several files, because a particle type has one shape.
    const bool several = !m_dontAddToLibrary;
    const std::vector<std::string> chosen =
        m_links.chooseImportFiles ? m_links.chooseImportFiles(several) : ChooseFilesWithPreview(this, several);
    std::deque<std::string> remaining(chosen.begin(), chosen.end());
    bool imported = false;
    // Each pass takes the front file, which may also pull its sequence partners out of the queue.
    // A cancelled or failed import skips to the next file instead of stopping.
    while (!remaining.empty())
    {
        const std::string file = remaining.front();
        remaining.pop_front();
        CShapeImportRequest request = RequestFor(file, remaining);
        // The app's maximum texture size replaces the request's default only when it is positive.
        request.maxTextureSize = m_app.m_maxTextureSize > 0 ? m_app.m_maxTextureSize : request.maxTextureSize;
        std::unique_ptr<CMultiTexture> shape =
            ImportShape(request, QFileInfo(QString::fromStdString(file)).completeBaseName().toStdString());
        if (!shape)
            continue;
        FinishNewShape(std::move(shape));
        imported = true;
    }
    // The total size and the library's modified mark are touched only when at least one shape was
    // made.
    if (!imported)
        return;
    WriteTotalSize();
    MarkLibraryModified();
}

std::unique_ptr<CMultiTexture> CETPage2::ImportShape(const CShapeImportRequest& request, const std::string& name)
{
    std::optional<std::vector<std::unique_ptr<CTexture>>> frames = m_links.importFrames(this, request);
    // A cancelled import and an import with no frames both give null, so no shape ever has zero
    // frames.
    if (!frames || frames->empty())
        return nullptr;
    auto shape = std::make_unique<CMultiTexture>();
    shape->m_name = name;
    shape->m_frames = std::move(*frames);
    return shape;
}

void CETPage2::FinishNewShape(std::unique_ptr<CMultiTexture> shape)
{
    // In particle-type mode, the new shape joins the project's shapes and replaces the type's
    // shape. The old shape is erased first unless another project particle type still draws with
    // it; a type with no shape (null) erases nothing.
    if (m_dontAddToLibrary)
    {
        CMultiTexture* old = m_particleType->m_shape;
        auto& shapes = m_app.m_projectShapes;
        const bool oldUsedElsewhere = std::any_of(
            m_app.m_projectEmitterTypes.begin(), m_app.m_projectEmitterTypes.end(), [&](const auto& type) {
                return std::any_of(type->m_particleTypes.begin(), type->m_particleTypes.end(), [&](const auto& other) {
                    return other.get() != m_particleType && other->m_shape == old;
                });
            });
        if (old && !oldUsedElsewhere)
            shapes.erase(std::remove_if(shapes.begin(), shapes.end(), [old](const auto& s) { return s.get() == old; }),
                         shapes.end());
        shapes.push_back(std::move(shape));
        // The pointer is taken from the vector, because `shape` was moved into it.
        m_particleType->m_shape = shapes.back().get();
        // Only the project's textures are rebuilt here, and only the library's in the other
        // branch.
        RebuildTextures(false, true);
    }
    else
    {
        CTextureGroup& folder = *m_app.m_shapeFolders[static_cast<std::size_t>(m_app.m_selectedShapeFolder)];
        folder.m_shapes.push_back(std::move(shape));
        RebuildTextures(true, false);
        QTreeWidgetItem* folderItem = m_tree->topLevelItem(m_app.m_selectedShapeFolder);
        const CMultiTexture& added = *folder.m_shapes.back();
        auto* item = new QTreeWidgetItem(QStringList(QString::fromStdString(added.m_name)));
        item->setIcon(0, ShapeIcon(added));
        // The new item holds the last index of the folder, matching the shape just appended.
        item->setData(0, Qt::UserRole, static_cast<int>(folder.m_shapes.size()) - 1);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // When the folder has no tree item, the unparented item is deleted, since nothing else
        // owns it; the shape itself stays in the library.
        if (folderItem)
        {
            folderItem->addChild(item);
            folderItem->setExpanded(true);
            m_tree->setCurrentItem(item);
            m_tree->editItem(item);
        }
        else
            delete item;
    }
    if (m_links.particleTypeShapeChanged)
        m_links.particleTypeShapeChanged();
}

void CETPage2::OnExportShape()
{
    const CMultiTexture* shape = ShownShape();
    // Nothing happens when the shown shape has no frames, and the save dialog is not opened then.
    const int frameCount = ShapeFrameCount(shape);
    if (frameCount == 0)
        return;
    CPreviewPause pause(Preview());
    CFileDialogOptions options;
    options.filter = kExportFilter;
    options.defaultExtension = kExportExtensions;
    const std::optional<std::string> path = CurrentUi().ChooseFileToSave(options);
    if (!path)
        return;
    // The chosen path's type decides the format, and a path with an unknown type is refused with a
    // message.
    const std::optional<EShapeExportType> type = ShapeExportType(*path);
    if (!type)
    {
        CurrentUi().ShowMessage("unknown file type.");
        return;
    }
    CImageSaveOptions saveOptions;
    saveOptions.bitsPerPixel = 32;
    // Only TIF asks further questions. The chosen format sets two flags: for example,
    // kTifCmykPackBits sets both, kTifRgbPackBits only PackBits, and any other code neither.
    if (*type == EShapeExportType::Tif)
    {
        CTifOptionsDlg tifOptions(this);
        if (tifOptions.exec() != QDialog::Accepted)
            return;
        const int code = tifOptions.FormatCode();
        saveOptions.tifCmyk = code == kTifCmyk || code == kTifCmykPackBits;
        saveOptions.tifPackBits = code == kTifRgbPackBits || code == kTifCmykPackBits;
    }

    // One file name is made for each frame.
    const std::vector<std::string> names = ShapeExportFileNames(*path, frameCount);
    // The save dialog asked about the name chosen; the numbered names are asked about here, once.
    const bool anyExists = std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return QFileInfo::exists(QString::fromStdString(name));
    });
    // With a single frame, the question is skipped because the save dialog already covered that
    // name.
    if (frameCount > 1 && anyExists)
    {
        const std::string question = "Some of the files " + names.front() + " to " + names.back() +
                                     " already exist.\n\nDo you want to replace them?";
        if (CurrentUi().AskYesNo(question) != Answer::Yes)
            return;
    }
    std::string failure;
    {
        // The wait cursor lasts only while the frames are written, so it is gone before any
        // failure message appears.
        CWaitCursor wait;
        failure = WriteShapeFrames(*shape, names, saveOptions);
    }
    // An empty string means every frame was written.
    if (!failure.empty())
        CurrentUi().ShowMessage(failure);
}
