#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <vector>

#include "model/project/GlintmoteApp.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "platform/settings/SettingsStore.h"

namespace {

const QString kMetainfo = QStringLiteral("prefix/share/metainfo/com.corvath.Sparvane.metainfo.xml");

// The program installed with its own install rules into a prefix of the test's own, and
// started from there with a data folder of the test's own.
class InstalledProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            Install(m_root.filePath(QStringLiteral("prefix")), QProcessEnvironment::systemEnvironment()));
        ASSERT_TRUE(QFileInfo::exists(m_root.filePath(QStringLiteral("prefix/bin/sparvane"))));
        ASSERT_TRUE(QFileInfo::exists(m_root.filePath(QStringLiteral("prefix/share/sparvane/Default.sel"))));
    }

    static void Install(const QString& prefix, const QProcessEnvironment& environment)
    {
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.setProcessEnvironment(environment);
        install.start(QStringLiteral(SPARVANE_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(SPARVANE_BUILD_DIR), QStringLiteral("--prefix"),
                       prefix});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    }

    std::string Path(const char* name) const { return m_root.filePath(QString::fromUtf8(name)).toStdString(); }

    CStartupContext Context()
    {
        CStartupContext context;
        context.executablePath = Path("prefix/bin/sparvane");
        context.lockFolder = m_root.path().toStdString();
        context.dataFolder = Path("data");
        context.settings = &m_settings;
        context.createMainWindow = [] { return true; };
        return context;
    }

    // Start-up found the installed library through a copy in the data folder, which it can
    // save over.
    void ExpectTheInstalledLibraryCopiedToTheDataFolder(CGlintmoteApp& app)
    {
        EXPECT_TRUE(m_ui.Texts().empty()) << m_ui.Texts().front();
        EXPECT_EQ(app.m_programFolder, Path("data") + "/");
        EXPECT_EQ(app.LibraryFilePath(), Path("data/Default.sel"));
        EXPECT_FALSE(app.m_emitterFolders.empty());
        EXPECT_TRUE(app.SaveEmitterLibrary());
    }

    QTemporaryDir m_root;
    CSettingsStore m_settings{m_root.filePath(QStringLiteral("settings.ini")).toStdString()};
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
};

// An install into the user's own prefix, or any install made as root, has a writable bin/.
TEST_F(InstalledProgramTest, AnInstalledProgramStartsWithACopyOfTheInstalledLibrary)
{
    CGlintmoteApp app;
    ASSERT_TRUE(app.InitInstance(Context()));
    ExpectTheInstalledLibraryCopiedToTheDataFolder(app);
    app.ExitInstance();
}

// The metainfo as the desktop's software centre reads it: the elements of one name, in order,
// each as its text and its attributes.
struct CMetainfoElement
{
    QString text;
    QXmlStreamAttributes attributes;
};

std::vector<CMetainfoElement> MetainfoElements(const QString& path, QLatin1String name)
{
    QFile metainfo(path);
    EXPECT_TRUE(metainfo.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&metainfo);
    std::vector<CMetainfoElement> elements;
    while (!xml.atEnd())
    {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name)
        {
            const QXmlStreamAttributes attributes = xml.attributes();
            elements.push_back({xml.readElementText(QXmlStreamReader::IncludeChildElements), attributes});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return elements;
}

// The desktop's software centre shows the release of the metainfo: the version of the
// project() call, which the About box shows too.
TEST_F(InstalledProgramTest, TheInstalledMetainfoNamesTheReleaseOfTheBuild)
{
    QStringList releases;
    for (const CMetainfoElement& release : MetainfoElements(m_root.filePath(kMetainfo), QLatin1String("release")))
        releases.append(release.attributes.value(QLatin1String("version")).toString());
    EXPECT_EQ(releases, QStringList{QStringLiteral(SPARVANE_PROJECT_VERSION)});
}

// A software centre reads each media type of the metainfo as one the program opens; it opens
// projects, and refuses a library.
TEST_F(InstalledProgramTest, TheInstalledMetainfoOffersToOpenProjectsOnly)
{
    QStringList mediaTypes;
    for (const CMetainfoElement& type : MetainfoElements(m_root.filePath(kMetainfo), QLatin1String("mediatype")))
        mediaTypes.append(type.text);
    EXPECT_EQ(mediaTypes, QStringList{QStringLiteral("application/x-sparvane-project")});
}

// The menu entry shows the installed icon and offers the program for projects only: it refuses a
// library handed to it on the command line.
TEST_F(InstalledProgramTest, TheInstalledDesktopEntryNamesTheInstalledIconAndOpensProjectsOnly)
{
    QFile entry(m_root.filePath(QStringLiteral("prefix/share/applications/sparvane.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList icons;
    QStringList mimeTypes;
    for (const QByteArray& line : entry.readAll().split('\n')) {
        if (line.startsWith("Icon="))
            icons.append(QString::fromUtf8(line.mid(5)));
        if (line.startsWith("MimeType="))
            mimeTypes.append(QString::fromUtf8(line.mid(9)));
    }
    ASSERT_EQ(icons, QStringList{QStringLiteral("sparvane")});
    EXPECT_EQ(mimeTypes, QStringList{QStringLiteral("application/x-sparvane-project;")});
    QFile icon(m_root.filePath(QStringLiteral("prefix/share/icons/hicolor/scalable/apps/sparvane.svg")));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    EXPECT_TRUE(icon.readAll().contains("<svg"));
}

// A file manager opens a project with the program once the prefix's caches know the project
// type, the menu entry that opens it and the icon; the install makes them.
TEST_F(InstalledProgramTest, AnInstallIntoAPrefixMakesTheDesktopCachesOfThePrefix)
{
    EXPECT_TRUE(QFileInfo::exists(m_root.filePath(QStringLiteral("prefix/share/mime/mime.cache"))));
    QFile projectType(m_root.filePath(QStringLiteral("prefix/share/mime/application/x-sparvane-project.xml")));
    ASSERT_TRUE(projectType.open(QIODevice::ReadOnly));
    EXPECT_TRUE(projectType.readAll().contains("*.spf"));
    QFile opens(m_root.filePath(QStringLiteral("prefix/share/applications/mimeinfo.cache")));
    ASSERT_TRUE(opens.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_TRUE(opens.readAll().split('\n').contains("application/x-sparvane-project=sparvane.desktop;"));
    EXPECT_TRUE(QFileInfo::exists(m_root.filePath(QStringLiteral("prefix/share/icons/hicolor/icon-theme.cache"))));
}

// An install staged for a package leaves the caches to the package's own install on the target
// system, where they would be overwritten.
TEST_F(InstalledProgramTest, AStagedInstallMakesNoDesktopCaches)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), m_root.filePath(QStringLiteral("stage")));
    ASSERT_NO_FATAL_FAILURE(Install(QStringLiteral("/opt/sparvane"), environment));
    const QString data = m_root.filePath(QStringLiteral("stage/opt/sparvane/share/"));
    ASSERT_TRUE(QFileInfo::exists(data + QStringLiteral("mime/packages/sparvane-mime.xml")));
    for (const char* cache : {"mime/mime.cache", "mime/application", "applications/mimeinfo.cache",
                              "icons/hicolor/icon-theme.cache"})
        EXPECT_FALSE(QFileInfo::exists(data + QString::fromUtf8(cache))) << cache;
}

}  // namespace
