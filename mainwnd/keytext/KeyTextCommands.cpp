/*
 * Runs the keyframe text export and import commands and the Qt side of their dialogs and
 * clipboard. Each command picks a target from the stage and the layer modes, asks for a format
 * through the context's services, and keeps that format in the context once the dialog is
 * accepted. Export builds rows under a wait cursor and sends them to the clipboard or to a chosen
 * text file. Import reads rows from the clipboard or a file, refuses too many or none, may shift
 * frames to a zero base, and hands the rows with the context's undo to ImportRows before calling
 * the imported callback.
 */
#include "mainwnd/keytext/KeyTextCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <new>
#include <vector>

#include "mainwnd/dialogs/KeyTextFormatDlg.h"
#include "mainwnd/keytext/KeyTextTargets.h"
#include "model/project/GlintmoteApp.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WaitCursor.h"

namespace
{

constexpr const char* kWriteErrorText = "Error writing text file";
constexpr const char* kOpenErrorText = "Error opening text file";
constexpr const char* kNoClipboardText = "No data was found on the clipboard.";
constexpr const char* kNoClipboardDataText = "No clipboard data.";
constexpr const char* kInvalidClipboardText = "No valid clipboard data.";
constexpr const char* kNoRowsText = "No valid data was found.";

std::string TooManyRowsText()
{
    return "The data holds more rows than a track can hold (" + std::to_string(kMostTextRows) + ").";
}

std::string DroppedLinesText(std::size_t lines)
{
    // Singular wording for exactly one line; any other count takes the plural.
    if (lines == 1)
        return "1 line could not be read and was left out.";
    return std::to_string(lines) + " lines could not be read and were left out.";
}

CFileDialogOptions TextFileOptions()
{
    CFileDialogOptions options;
    options.filter = kTextFileFilter;
    options.defaultExtension = "txt";
    return options;
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    try
    {
        // Only CFileWriteError becomes false; any other exception leaves this function.
        WriteFileSafely(path, std::vector<std::uint8_t>(text.begin(), text.end()));
        return true;
    }
    catch (const CFileWriteError&)
    {
        return false;
    }
}

// What could be read of the file; nothing, and in `reason` why, when it cannot be opened.
std::optional<std::string> ReadTextFile(const std::string& path, std::string& reason)
{
    try
    {
        // The whole file is read into memory before the bytes become a string.
        const std::vector<std::uint8_t> bytes = ReadRegularFile(path);
        return std::string(bytes.begin(), bytes.end());
    }
    catch (const CFileReadError& error)
    {
        // The error's own text becomes the reason shown after the general message.
        reason = error.what();
        return std::nullopt;
    }
}

// The rows of a text file; nothing, and in `reason` why when the file says, when it cannot be
// opened or read in the memory there is.
std::optional<CKeyTextRows> ReadTextFileRows(const std::string& path, KeyTextTrack track, std::string& reason)
{
    CWaitCursor wait;
    // A bad_alloc in reading or parsing gives nothing with `reason` untouched, so the caller shows
    // only the general open error.
    try
    {
        const std::optional<std::string> text = ReadTextFile(path, reason);
        return text ? std::optional(ParseTextFileRows(*text, track)) : std::nullopt;
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
}

// The rows from the clipboard or a file, read under the wait cursor; nothing after a message or a
// cancelled dialog.
std::optional<CKeyTextRows> ReadRows(CKeyTextContext& context, int format, KeyTextTrack track)
{
    if (format == KEY_TEXT_FILE)
    {
        const std::optional<std::string> path = CurrentUi().ChooseFileToOpen(TextFileOptions());
        // Cancelling the file dialog returns without a message.
        if (!path)
            return std::nullopt;
        std::string reason;
        std::optional<CKeyTextRows> read = ReadTextFileRows(*path, track, reason);
        if (!read)
            CurrentUi().ShowMessage(reason.empty() ? kOpenErrorText : std::string(kOpenErrorText) + "\n" + reason);
        return read;
    }
    std::string text;
    // Each state but Text ends the read with its own message.
    switch (context.services.ReadClipboard(text))
    {
    case CKeyTextServices::ClipboardState::Unavailable: CurrentUi().ShowMessage(kNoClipboardText); return std::nullopt;
    case CKeyTextServices::ClipboardState::NoText: CurrentUi().ShowMessage(kNoClipboardDataText); return std::nullopt;
    case CKeyTextServices::ClipboardState::Text: break;
    }
    std::optional<CKeyTextRows> read;
    {
        CWaitCursor wait;
        // Only the parsing runs under the wait cursor; the message comes after the cursor is
        // restored.
        read = ParseKeyframeData(text, track);
    }
    if (!read)
        CurrentUi().ShowMessage(kInvalidClipboardText);
    return read;
}

} // namespace

bool CQtKeyTextServices::RunExportDialog(CExportFormatDlg& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

bool CQtKeyTextServices::RunImportDialog(CImportFormatDlg& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

CKeyTextServices::ClipboardState CQtKeyTextServices::ReadClipboard(std::string& text)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return ClipboardState::Unavailable;
    // A clipboard whose text is empty counts as holding no text.
    if (!data->hasText() || data->text().isEmpty())
        return ClipboardState::NoText;
    text = data->text().toStdString();
    return ClipboardState::Text;
}

void CQtKeyTextServices::WriteClipboard(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void ExportPositionData(CKeyTextContext& context)
{
    const KeyTextTarget target = ChooseKeyTextTarget(context.stage, context.layerOffsetMode, context.layerAngleMode);
    if (target == KeyTextTarget::None)
        return;
    CExportFormatDlg dialog;
    dialog.m_format = context.exportFormat;
    // Only an object's position holds a layer offset to remove.
    dialog.m_offsetAllowed = target == KeyTextTarget::LayerOffset || target == KeyTextTarget::LayerAngle ? 0 : 1;
    if (!context.services.RunExportDialog(dialog))
        return;
    // The format is stored only after the dialog is accepted, so a cancel leaves the last choice
    // in place.
    context.exportFormat = dialog.m_format;
    const KeyTextTrack track = TrackOf(target);

    // `path` stays empty for the clipboard, and whether it is set picks the form of the text
    // below.
    std::optional<std::string> path;
    if (dialog.m_format == KEY_TEXT_FILE)
    {
        path = CurrentUi().ChooseFileToSave(TextFileOptions());
        if (!path)
            return;
    }
    std::string text;
    {
        CWaitCursor wait;
        const bool removeOffset = dialog.m_removeOffset != 0;
        const std::vector<CKeyTextRow> rows = ExportRows(context.app, context.stage, target, removeOffset);
        // A file gets the text file layout, the clipboard the keyframe data layout, which also
        // takes the project's frame rate.
        text = path ? FormatTextFileRows(track, rows) : FormatKeyframeData(context.app.m_frameRate, track, rows);
    }
    if (!path)
        context.services.WriteClipboard(text);
    else if (!WriteTextFile(*path, text))
        CurrentUi().ShowMessage(kWriteErrorText);
}

void ImportPositionData(CKeyTextContext& context)
{
    const KeyTextTarget target = ChooseKeyTextTarget(context.stage, context.layerOffsetMode, context.layerAngleMode);
    if (target == KeyTextTarget::None)
        return;
    CImportFormatDlg dialog;
    dialog.m_format = context.importFormat;
    // As on export, only an object target offers the offset and angle options.
    const bool objectTarget = target != KeyTextTarget::LayerOffset && target != KeyTextTarget::LayerAngle;
    dialog.m_offsetAllowed = objectTarget ? 1 : 0;
    dialog.m_angleAllowed = objectTarget ? 1 : 0;
    if (!context.services.RunImportDialog(dialog))
        return;
    context.importFormat = dialog.m_format;

    std::optional<CKeyTextRows> read = ReadRows(context, dialog.m_format, TrackOf(target));
    if (!read)
        return;
    // Lines that could not be read count toward the limit together with the rows that were read.
    if (read->rows.size() + read->droppedLines > kMostTextRows)
    {
        CurrentUi().ShowMessage(TooManyRowsText());
        return;
    }
    if (read->rows.empty())
    {
        CurrentUi().ShowMessage(kNoRowsText);
        return;
    }
    // The callback puts the frame base question to the user and counts only Yes as agreement.
    MakeFramesZeroBased(read->rows, [] { return CurrentUi().AskYesNo(kFrameBaseQuestion) == Answer::Yes; });
    const CKeyTextImportOptions options{dialog.m_applyOffset != 0, dialog.m_applyAngle != 0};
    {
        CWaitCursor wait;
        ImportRows(context.app, context.stage, target, read->rows, options, context.undo);
    }
    // The imported callback is optional and runs only after the rows were applied.
    if (context.imported)
        context.imported();
    // The dropped-line message comes after the import, which goes ahead with the rows that were
    // read.
    if (read->droppedLines > 0)
        CurrentUi().ShowMessage(DroppedLinesText(read->droppedLines));
}
