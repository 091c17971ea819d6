#include "platform/settings/InstanceHandOver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
    HandOverResult HandOver(const std::string& path, int timeoutMs = 5000)
    {
        std::future<HandOverResult> answer =
            std::async(std::launch::async, [&] { return HandOverToRunningInstance(Folder(), path, timeoutMs); });
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return answer.get();
    }
    // Serves the running instance's events for `ms`.
    static void Serve(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
        {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }
    // A handler that takes every request into `taken`.
    void TakeInto(CInstanceServer& server, std::vector<std::string>& taken)
    {
        server.SetHandler([] { return true; }, [&taken](const std::string& path) { taken.push_back(path); });
    }

    QTemporaryDir m_folder;
};

int OpenFileCount()
{
    int count = 0;
    if (DIR* folder = opendir("/proc/self/fd"))
    {
        while (readdir(folder))
            ++count;
        closedir(folder);
    }
    return count;
}

TEST_F(InstanceHandOverTest, RequestsReachTheHandlerAndThoseBeforeItAreKeptForIt)
{
    CInstanceServer server(Folder());
    ASSERT_TRUE(server.Listen()) << server.FailureReason();
    EXPECT_EQ(HandOver("/home/user/first effect.spf"), HandOverResult::Taken);
    EXPECT_EQ(HandOver(""), HandOverResult::Taken);

    std::vector<std::string> taken;
    TakeInto(server, taken);
    EXPECT_EQ(taken, (std::vector<std::string>{"/home/user/first effect.spf", ""}));
    EXPECT_EQ(HandOver("/tmp/ünïcode\nline.spf"), HandOverResult::Taken);
    EXPECT_EQ(taken.back(), "/tmp/ünïcode\nline.spf");
}

TEST_F(InstanceHandOverTest, AClosingInstanceSaysSoAndTakesNothingAndNoListenerDoesNotAnswer)
{
    EXPECT_EQ(HandOver("/a.spf", 300), HandOverResult::NoAnswer);
    CInstanceServer server(Folder());
    ASSERT_TRUE(server.Listen());
    bool closing = true;
    std::vector<std::string> taken;
    server.SetHandler([&closing] { return !closing; }, [&taken](const std::string& path) { taken.push_back(path); });
    EXPECT_EQ(HandOver("/a.spf"), HandOverResult::Closing);
    EXPECT_TRUE(taken.empty());
    closing = false;
    EXPECT_EQ(HandOver("/b.spf"), HandOverResult::Taken);
    EXPECT_EQ(taken, std::vector<std::string>{"/b.spf"});
}

// The running instance stops answering (stopped, or busy) until after the later start gave up
// and told the user that the file could not be opened: the request it then reads is dropped.
TEST_F(InstanceHandOverTest, ARequestWhoseLaterStartGaveUpIsNotActedOn)
{
    CInstanceServer server(Folder());
    ASSERT_TRUE(server.Listen());
    std::vector<std::string> taken;
    TakeInto(server, taken);
    std::future<HandOverResult> answer =
        std::async(std::launch::async, [&] { return HandOverToRunningInstance(Folder(), "/v9.spf", 300); });
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(answer.get(), HandOverResult::NoAnswer);
    Serve(500);
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(HandOver("/v10.spf"), HandOverResult::Taken);
    EXPECT_EQ(taken, std::vector<std::string>{"/v10.spf"});
}

// Clients that connect and hold their connections, hundreds of them, with the program near its
// limit of open files: the server takes a few at a time, the system refuses the rest, and once
// they are gone the socket still answers.
TEST_F(InstanceHandOverTest, ConnectionsHeldOpenByTheHundredLeaveTheServerListening)
{
    CInstanceServer server(Folder());
    ASSERT_TRUE(server.Listen());
    std::vector<std::string> taken;
    TakeInto(server, taken);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit tight = before;
    tight.rlim_cur = OpenFileCount() + 40;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);

    constexpr int kClients = 300;
    const std::string socketPath = SocketPath().toStdString();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t clients = fork();
    if (clients == 0)
    {
        setrlimit(RLIMIT_NOFILE, &before);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
        int connected = 0;
        for (int i = 0; i < kClients; ++i)
        {
            const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
                ++connected;
        }
        const char count = char(connected > 127 ? 127 : connected);
        (void)!write(ready[1], &count, 1);
        sleep(2);
        _exit(0);
    }
    close(ready[1]);
    char connected = 0;
    // The server's events are served while the clients connect and wait.
    fcntl(ready[0], F_SETFL, O_NONBLOCK);
    QElapsedTimer timer;
    timer.start();
    while (read(ready[0], &connected, 1) != 1 && timer.elapsed() < 10000)
        Serve(10);
    close(ready[0]);
    Serve(2500);
    int status = 0;
    ASSERT_EQ(waitpid(clients, &status, 0), clients);
    setrlimit(RLIMIT_NOFILE, &before);

    EXPECT_GT(connected, 0);
    EXPECT_LT(connected, 40) << "the server lets clients wait without bound";
    EXPECT_TRUE(QFileInfo::exists(SocketPath()));
    EXPECT_EQ(HandOver("/after.spf"), HandOverResult::Taken);
    EXPECT_EQ(taken, std::vector<std::string>{"/after.spf"});
}

// Only a request of the form a later start sends, naming an absolute path, is taken.
TEST_F(InstanceHandOverTest, WhatIsNoRequestIsDroppedUnanswered)
{
    CInstanceServer server(Folder());
    ASSERT_TRUE(server.Listen());
    std::vector<std::string> taken;
    TakeInto(server, taken);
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
    EXPECT_TRUE(taken.empty());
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
    std::vector<std::string> taken;
    TakeInto(server, taken);
    EXPECT_EQ(HandOver("/a.spf"), HandOverResult::Taken);
}

} // namespace
