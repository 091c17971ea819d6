#include "platform/settings/InstanceHandOver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The later start blocks while it waits for the answer, so it runs on a thread of its own while
// the running instance's events are served here.
namespace
{

class InstanceHandOverTest : public ::testing::Test
{
protected:
    std::string Folder() const { return m_folder.path().toStdString(); }
    QString SocketPath() const { return m_folder.filePath(QStringLiteral("sparvane.socket")); }

    // A later start handing over `path`, with the running instance's events served meanwhile.
    bool HandOver(const std::string& path, int timeoutMs = 5000)
    {
        std::future<bool> answer =
            std::async(std::launch::async, [&] { return HandOverToRunningInstance(Folder(), path, timeoutMs); });
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return answer.get();
    }

    QTemporaryDir m_folder;
};

TEST_F(InstanceHandOverTest, RequestsReachTheHandlerAndThoseBeforeItAreKeptForIt)
{
    CInstanceServer server(Folder());
    ASSERT_TRUE(server.Listen()) << server.FailureReason();
    EXPECT_TRUE(HandOver("/home/user/first effect.spf"));
    EXPECT_TRUE(HandOver(""));

    std::vector<std::string> taken;
    server.SetHandler([&taken](const std::string& path) {
        taken.push_back(path);
        return true;
    });
    EXPECT_EQ(taken, (std::vector<std::string>{"/home/user/first effect.spf", ""}));
    EXPECT_TRUE(HandOver("/tmp/ünïcode\nline.spf"));
    EXPECT_EQ(taken.back(), "/tmp/ünïcode\nline.spf");
}

TEST_F(InstanceHandOverTest, AnInstanceThatTakesNoMoreOrDoesNotListenDoesNotAnswer)
{
    EXPECT_FALSE(HandOver("/a.spf", 300));
    CInstanceServer server(Folder());
    ASSERT_TRUE(server.Listen());
    int calls = 0;
    server.SetHandler([&calls](const std::string&) {
        ++calls;
        return false;
    });
    EXPECT_FALSE(HandOver("/a.spf"));
    EXPECT_EQ(calls, 1);
}

// Only a request of the form a later start sends, naming an absolute path, is taken.
TEST_F(InstanceHandOverTest, WhatIsNoRequestIsDroppedUnanswered)
{
    CInstanceServer server(Folder());
    ASSERT_TRUE(server.Listen());
    int calls = 0;
    server.SetHandler([&calls](const std::string&) {
        ++calls;
        return true;
    });
    const QByteArray notRequests[] = {
        QByteArray("sparvane-open\nrelative.spf", 26) + '\0',
        QByteArray("sparvane-open\n/\xff\xfe.spf") + '\0',
        QByteArray("run\n/bin/sh") + '\0',
        QByteArray(70 * 1024, 'x'),
    };
    for (const QByteArray& bytes : notRequests)
    {
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        socket.flush();
        bool closed = false;
        QObject::connect(&socket, &QLocalSocket::disconnected, [&closed] { closed = true; });
        for (int i = 0; i < 400 && !closed; ++i)
        {
            QCoreApplication::processEvents();
            socket.waitForReadyRead(5);
        }
        EXPECT_TRUE(closed) << bytes.left(40).toStdString();
        EXPECT_EQ(socket.readAll(), QByteArray()) << bytes.left(40).toStdString();
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(InstanceHandOverTest, TheSocketIsTheUsersAloneAndOneLeftByACrashDoesNotBlock)
{
    // An instance that crashed: its socket stays behind with nobody listening.
    const pid_t crashed = fork();
    if (crashed == 0)
    {
        QLocalServer left;
        _exit(left.listen(SocketPath()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(crashed, &status, 0), crashed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(SocketPath()));

    CInstanceServer server(Folder());
    ASSERT_TRUE(server.Listen()) << server.FailureReason();
    struct stat socketStatus {};
    ASSERT_EQ(stat(SocketPath().toLocal8Bit().constData(), &socketStatus), 0);
    EXPECT_TRUE(S_ISSOCK(socketStatus.st_mode));
    EXPECT_EQ(socketStatus.st_mode & 077, 0u);
    server.SetHandler([](const std::string&) { return true; });
    EXPECT_TRUE(HandOver("/a.spf"));
}

} // namespace
