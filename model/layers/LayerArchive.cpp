// The layer's archive record, and the checks of its background files after loading.
#include <algorithm>
#include <cctype>

#include "model/keys/LoadChecks.h"
#include "model/layers/Blocker.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/layers/Layer.h"
#include "platform/movie/MovieReader.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/RegularFile.h"
#include "platform/files/StoredFileLookup.h"
#include "platform/ui/Ui.h"

// Schema 7 is the oldest one listed, and it holds none of the fields that the constants below add
// from schema 8 on.
IMPLEMENT_ARCHIVED_CLASS(CLayer, 12, 7, 8, 9, 10, 11, 12);

namespace
{

constexpr std::uint16_t kFirstSchemaWithOffsetKeys = 8;
constexpr std::uint16_t kFirstSchemaWithAngleKeys = 9;
constexpr std::uint16_t kFirstSchemaWithStencil = 10;
constexpr std::uint16_t kFirstSchemaWithStartFrame = 11;
constexpr std::uint16_t kFirstSchemaWithHoldLastImage = 12;

// The Background Image dialog starts a background at project frame 1 to 10000.
constexpr int kLastImageStartFrame = 9999;

// Asks the user whether to look for the file, then lets them pick it.
class CAskingResolver : public CBackgroundFileResolver
{
public:
    // Any answer but Yes gives nothing; otherwise the result of the Open dialog is returned.
    std::optional<std::string> FindMissingFile(const std::string& missingPath, const std::string& fileName) override
    {
        const std::string question = "The file:  " + missingPath + "  \nwas not found.  Do you want to find it?";
        if (CurrentUi().AskYesNo(question) != Answer::Yes)
            return std::nullopt;
        CFileDialogOptions options;
        options.initialPath = fileName;
        // The default extension is the text after the last dot, so "clip.avi" gives "avi"; a name
        // with no dot sets none.
        const std::size_t dot = fileName.rfind('.');
        if (dot != std::string::npos)
            options.defaultExtension = fileName.substr(dot + 1);
        // The filter matches only the same file name, e.g. "clip.avi|clip.avi||".
        options.filter = fileName + "|" + fileName + "||";
        return CurrentUi().ChooseFileToOpen(options);
    }
};

// This is the resolver in use unless a CBackgroundFileResolverScope replaces it.
CAskingResolver g_askingResolver;
CBackgroundFileResolver* g_resolver = &g_askingResolver;

// Only CFileReadError turns into false; any other exception from RequireRegularFile passes to the
// caller.
bool CanOpenForReading(const std::string& path)
{
    try
    {
        RequireRegularFile(path);
        return true;
    }
    catch (const CFileReadError&)
    {
        return false;
    }
}

// Returns the local form of the path up to its last '/': "a/b/c.png" gives "a/b", and a name with
// no slash gives an empty folder.
std::string FolderOf(const std::string& path)
{
    const std::string local = ToLocalPath(path);
    const std::size_t slash = local.rfind('/');
    return slash == std::string::npos ? std::string() : local.substr(0, slash);
}

// Only the last three characters are compared, after lowercasing, so "MOVIE.AVI" matches.
bool HasMovieExtension(const std::string& name)
{
    if (name.size() < 3)
        return false;
    std::string ending = name.substr(name.size() - 3);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == "avi";
}

// A track that a record holds must have a key: the path and angle are evaluated from them.
template <class Key>
void ReadNonEmptyTrack(CArchive& ar, std::vector<std::unique_ptr<Key>>& track, const char* what)
{
    // The position is taken before reading so that the error points at the start of the track.
    const std::uint64_t at = ar.Position();
    const std::string name = std::string("layer ") + what + " track";
    ExchangeKeyTrack(ar, track, name);
    if (track.empty())
        CArchive::Fail(CArchiveError::Kind::BadValue, name + " holds no keys", at);
}

// A name that becomes part of a file system path: a NUL byte in it would cut the path short
// there, so it is refused.
std::string ReadPathName(CArchive& ar, const char* what)
{
    const std::uint64_t at = ar.Position();
    std::string name = ar.ReadString();
    if (name.find('\0') != std::string::npos)
        CArchive::Fail(CArchiveError::Kind::BadValue, std::string(what) + " holds a NUL character", at);
    return name;
}

} // namespace

// Scopes restore in reverse order of creation, so nested scopes bring back each earlier resolver
// in turn.
CBackgroundFileResolverScope::CBackgroundFileResolverScope(CBackgroundFileResolver& resolver) : m_previous(g_resolver)
{
    g_resolver = &resolver;
}

CBackgroundFileResolverScope::~CBackgroundFileResolverScope()
{
    g_resolver = m_previous;
}

void CLayer::Serialize(CArchive& ar)
{
    // The file counts the mouse emitter's slot in the selected emitter's index whether or not
    // this layer has one.
    const int selectionShift = m_hasMouseEmitter ? 0 : 1;
    if (ar.IsStoring())
    {
        ar.WriteString(m_name);
        // The mouse emitter is skipped, and the count leaves it out too.
        ar.WriteCount(m_emitters.size() - FirstStageEmitter());
        for (std::size_t i = FirstStageEmitter(); i < m_emitters.size(); ++i)
            ar.WriteObject(m_emitters[i].get());
        ar.WriteObjectArray(m_deflectors);
        ar.WriteObjectArray(m_blockers);
        ar.WriteObjectArray(m_offsetKeys);
        ar.WriteObjectArray(m_angleKeys);
        ar.WriteString(m_imageFolder);
        ar.WriteInt(m_colorKeysOn);
        ar.WriteInt(m_useImageAlpha);
        ExchangeColorKeys(ar);
        ExchangeImageFiles(ar);
        // No selection (a negative index) is stored unchanged. Example: on a layer without a mouse
        // emitter, emitter 0 is stored as 1.
        ar.WriteInt(m_selectedEmitter >= 0 ? m_selectedEmitter + selectionShift : m_selectedEmitter);
        ar.WriteInt(m_useAsStencil);
        ar.WriteInt(m_imageStartFrame);
        ar.WriteInt(m_holdLastImage);
        return;
    }

    // The schema decides which of the later fields the record holds.
    const std::uint16_t schema = ar.GetObjectSchema();
    // The constructor already added frame-0 keys; they are cleared so the stored keys replace
    // them, and older schemas get them back through SetOffsetKey and SetAngleKey.
    m_offsetKeys.clear();
    m_angleKeys.clear();
    m_name = ar.ReadString();
    auto stageEmitters = ar.ReadObjectArray<CEmitter>();
    // This keeps the constructor's mouse emitter, if there is one, and drops any other emitters
    // before the loaded ones are appended.
    m_emitters.resize(FirstStageEmitter());
    for (auto& emitter : stageEmitters)
        m_emitters.push_back(std::move(emitter));
    m_deflectors = ar.ReadObjectArray<CDeflector>();
    m_blockers = ar.ReadObjectArray<CBlocker>();
    if (schema >= kFirstSchemaWithOffsetKeys)
        ReadNonEmptyTrack(ar, m_offsetKeys, "offset");
    else
        SetOffsetKey(0, 0.0f, 0.0f);
    if (schema >= kFirstSchemaWithAngleKeys)
        ReadNonEmptyTrack(ar, m_angleKeys, "angle");
    else
        SetAngleKey(0, 0.0f);
    m_imageFolder = ToLocalPath(ReadPathName(ar, "background folder"));
    m_colorKeysOn = ar.ReadInt();
    m_useImageAlpha = ar.ReadInt();
    ExchangeColorKeys(ar);
    ExchangeImageFiles(ar);
    const int storedSelection = ar.ReadInt();
    // A stored 1 becomes 0 on a layer without a mouse emitter and 1 on a layer with one; either
    // way it is the first stage emitter.
    m_selectedEmitter = storedSelection >= 0 ? storedSelection - selectionShift : -1;
    // A selection that points at the mouse emitter or past the end becomes none.
    if (m_selectedEmitter < static_cast<int>(FirstStageEmitter()) ||
        m_selectedEmitter >= static_cast<int>(m_emitters.size()))
        m_selectedEmitter = -1;
    if (schema >= kFirstSchemaWithStencil)
        m_useAsStencil = ar.ReadInt();
    if (schema >= kFirstSchemaWithStartFrame)
        ExchangeInRange(ar, m_imageStartFrame, 0, kLastImageStartFrame);
    if (schema >= kFirstSchemaWithHoldLastImage)
        m_holdLastImage = ar.ReadInt();
    // The ranges are derived from the colours and tolerances just read, so this must come after
    // ExchangeColorKeys.
    ComputeColorKeyRanges();
    // Loaded objects are tied to this layer before the background checks, which may show messages.
    AdoptLoadedObjects();

    // A layer with no background files stops here, and m_showBackground keeps its value.
    m_imageCount = static_cast<int>(m_imageFiles.size());
    if (m_imageCount == 0)
        return;
    // CheckBackgroundFiles may remove the file list, so the list is checked for emptiness again
    // before the extension test.
    CheckBackgroundFiles();
    // Only the first file's name decides whether the background is a movie.
    if (!m_imageFiles.empty() && HasMovieExtension(m_imageFiles.front()))
        OpenMovieBackground();
    // A failed movie open has set m_imageCount to 0, which leaves the background hidden.
    if (m_imageCount != 0)
        m_showBackground = 1;
}

void CLayer::ExchangeColorKeys(CArchive& ar)
{
    // For each key the order is: enabled flag, red, green, blue, tolerance. The same order is used
    // for storing and loading.
    for (int key = 0; key < kColorKeyCount; ++key)
    {
        ar.Exchange(m_colorKeyEnabled[key]);
        for (auto& channel : m_colorKeyColor)
            ar.Exchange(channel[key]);
        ar.Exchange(m_colorKeyTolerance[key]);
    }
}

void CLayer::ExchangeImageFiles(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(m_imageFiles.size());
        for (const auto& name : m_imageFiles)
            ar.WriteString(name);
        return;
    }
    // Each name takes at least its length byte.
    const std::uint64_t count = ar.ReadCount(1);
    m_imageFiles.clear();
    // The reservation is capped by kCountReservedAhead, so a large stored count does not allocate
    // everything at once; the vector still grows as names are read.
    m_imageFiles.reserve(static_cast<std::size_t>(std::min(count, CArchive::kCountReservedAhead)));
    for (std::uint64_t i = 0; i < count; ++i)
        m_imageFiles.push_back(ReadPathName(ar, "background file name"));
}

void CLayer::AdoptLoadedObjects()
{
    // The mouse emitter is skipped because it was not loaded.
    for (std::size_t i = FirstStageEmitter(); i < m_emitters.size(); ++i)
    {
        CEmitter& emitter = *m_emitters[i];
        // The constructor gave the emitter the library's type; its own is the project's.
        emitter.ResolveEmitterType(m_app->m_projectEmitterTypes);
        // The states are rebuilt after the project's type is resolved, since they come from the
        // emitter's settings.
        emitter.RebuildSingleParticleStates();
        emitter.RebuildAccumulators();
        emitter.m_layer = this;
    }
    for (auto& deflector : m_deflectors)
        deflector->m_layer = this;
    for (auto& blocker : m_blockers)
        blocker->m_layer = this;
}

void CLayer::CheckBackgroundFiles()
{
    // Only the first background file is checked.
    if (CanOpenForReading(BackgroundFilePath(0)))
        return;
    const std::string& firstName = m_imageFiles.front();
    // A project from another machine: its folder in other cases of letters, or moved along with
    // the project file.
    const std::string located = LocateStoredFile(m_imageFolder, firstName, DocumentFolderBeingRead());
    // A located file is used only when it lies in another folder; the project is marked modified
    // because the stored folder changed.
    if (!located.empty() && FolderOf(located) != m_imageFolder)
    {
        m_imageFolder = FolderOf(located);
        m_app->m_modifiedWhileLoading = 1;
        if (CanOpenForReading(BackgroundFilePath(0)))
            return;
    }
    // The resolver is given the path that was looked for, built from the current folder.
    const std::optional<std::string> chosen = g_resolver->FindMissingFile(JoinFolder(m_imageFolder, firstName), firstName);
    if (chosen)
    {
        m_imageFolder = FolderOf(*chosen);
        m_app->m_modifiedWhileLoading = 1;
        if (CanOpenForReading(BackgroundFilePath(0)))
            return;
    }
    // When every attempt fails, the user is told, the background is removed and the project counts
    // as modified.
    CurrentUi().ShowMessage("The images for layer: " + m_name + " have been removed.");
    RemoveBackgroundFiles();
    m_app->m_modifiedWhileLoading = 1;
}

void CLayer::RemoveBackgroundFiles()
{
    m_imageFiles.clear();
    m_imageFolder.clear();
    m_imageCount = 0;
    m_colorKeysOn = 0;
}

void CLayer::OpenMovieBackground()
{
    auto reader = std::make_unique<CMovieReader>();
    // On failure no reader is kept, and m_imageCount 0 hides the background.
    if (!reader->Open(BackgroundFilePath(0)))
    {
        CurrentUi().ShowMessage("Error initializing AVI.");
        m_imageCount = 0;
        return;
    }
    m_aviReader = std::move(reader);
    // A movie starts at its first frame.
    m_imageIndex = 0;
}

std::string CLayer::BackgroundFilePath(std::size_t index) const
{
    // at() throws for an index past the list. When no case-insensitive match is found, the stored
    // path is returned.
    const std::string path = JoinFolder(m_imageFolder, m_imageFiles.at(index));
    const std::string found = FindFileIgnoringCase(path);
    return found.empty() ? path : found;
}
