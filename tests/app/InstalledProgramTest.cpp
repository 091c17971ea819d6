#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "model/project/GlintmoteApp.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "platform/settings/SettingsStore.h"

namespace {

// The program installed with its own install rules into a prefix of the test's own, and
// started from there with a data folder of the test's own.
class InstalledProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(SPARVANE_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(SPARVANE_BUILD_DIR), QStringLiteral("--prefix"),
                       m_root.filePath(QStringLiteral("prefix"))});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
        ASSERT_TRUE(QFileInfo::exists(m_root.filePath(QStringLiteral("prefix/bin/sparvane"))));
        ASSERT_TRUE(QFileInfo::exists(m_root.filePath(QStringLiteral("prefix/share/sparvane/Default.sel"))));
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

// The desktop's software centre shows the release of the metainfo: the version of the
// project() call, which the About box shows too.
TEST_F(InstalledProgramTest, TheInstalledMetainfoNamesTheReleaseOfTheBuild)
{
    QFile metainfo(m_root.filePath(QStringLiteral("prefix/share/metainfo/com.corvath.Sparvane.metainfo.xml")));
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&metainfo);
    QStringList releases;
    while (!xml.atEnd())
    {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("release"))
            releases.append(xml.attributes().value(QLatin1String("version")).toString());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(releases, QStringList{QStringLiteral(SPARVANE_PROJECT_VERSION)});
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

}  // namespace
