#include "platform/settings/InstanceHandOver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <utility>

#include <sys/un.h>

namespace
{

// A request is this mark, the path's UTF-8 bytes and a zero byte; the answer is kTaken or
// kClosing.
constexpr char kRequestMark[] = "sparvane-open\n";
constexpr char kTaken[] = "taken\n";
constexpr char kClosing[] = "closing\n";
// Room for any path the system takes.
constexpr qint64 kMaxRequestBytes = 64 * 1024;
// A connection that sends no whole request within this is dropped.
constexpr int kRequestMs = 5000;
constexpr int kConnectRetryMs = 100;
// Connections served at once, and connections kept waiting beyond them; the system refuses
// any further ones, so clients that hold connections open cannot use up the program's files.
constexpr int kMaxConnections = 8;
constexpr int kMaxWaiting = 8;

// The path that a request, the bytes up to its zero byte, names; false when they are no request.
bool ParseRequest(const QByteArray& bytes, std::string& path)
{
    const QByteArray mark(kRequestMark);
    if (!bytes.startsWith(mark))
        return false;
    const QByteArray pathBytes = bytes.mid(mark.size(), bytes.size() - 1 - mark.size());
    const QString text = QString::fromUtf8(pathBytes);
    if (text.toUtf8() != pathBytes || (!text.isEmpty() && !QDir::isAbsolutePath(text)))
        return false;
    path = pathBytes.toStdString();
    return true;
}

bool IsWholeAnswer(const QByteArray& answer)
{
    return answer.endsWith('\n') || answer.size() >= qsizetype(sizeof(kClosing));
}

} // namespace

std::string InstanceSocketPath(const std::string& folder)
{
    return QDir(QString::fromStdString(folder)).filePath(QStringLiteral("sparvane.socket")).toStdString();
}

std::size_t MaxInstanceSocketPathBytes()
{
    // The local sockets take one byte less than the system's address holds with its zero byte.
    return sizeof(sockaddr_un::sun_path) - 2;
}

CInstanceServer::CInstanceServer(const std::string& folder)
    : m_server(new QLocalServer(this)), m_path(QString::fromStdString(InstanceSocketPath(folder)))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(kMaxWaiting);
    m_server->setListenBacklogSize(kMaxWaiting);
    connect(m_server, &QLocalServer::newConnection, this, &CInstanceServer::Accept);
}

CInstanceServer::~CInstanceServer()
{
    m_server->close();
}

bool CInstanceServer::Listen()
{
    // Only the holder of the single-instance lock listens, so a socket already there is one
    // that a crashed instance left.
    if (!m_server->listen(m_path) && m_server->serverError() == QAbstractSocket::AddressInUseError)
    {
        QLocalServer::removeServer(m_path);
        m_server->listen(m_path);
    }
    m_failureReason = m_server->isListening() ? std::string() : m_server->errorString().toStdString();
    return m_server->isListening();
}

void CInstanceServer::SetHandler(TakesRequests takesRequests, Take take)
{
    m_takesRequests = std::move(takesRequests);
    m_take = std::move(take);
    if (!m_take)
        return;
    for (const std::string& path : std::exchange(m_kept, {}))
        m_take(path);
}

void CInstanceServer::Accept()
{
    // Connections past the limit wait, unaccepted, until one of those served ends.
    while (m_connections < kMaxConnections)
    {
        QLocalSocket* socket = m_server->nextPendingConnection();
        if (!socket)
            return;
        ++m_connections;
        connect(socket, &QObject::destroyed, this, [this] {
            --m_connections;
            Accept();
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(*socket); });
        QTimer::singleShot(kRequestMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            Read(*socket);
        // A client that left while its connection waited to be accepted: its end came before
        // the connection above, so nothing else would let the connection go.
        if (socket->state() == QLocalSocket::UnconnectedState)
            socket->deleteLater();
    }
}

void CInstanceServer::Read(QLocalSocket& socket)
{
    const QByteArray bytes = socket.peek(kMaxRequestBytes + 1);
    const qsizetype end = bytes.indexOf('\0');
    if (end < 0 && bytes.size() <= kMaxRequestBytes)
        return;
    std::string path;
    const bool isRequest = ParseRequest(bytes.left(end + 1), path);
    socket.readAll();
    if (isRequest)
        Answer(socket, path);
    socket.disconnectFromServer();
}

void CInstanceServer::Answer(QLocalSocket& socket, const std::string& path)
{
    const bool takes = !m_takesRequests || m_takesRequests();
    socket.write(takes ? kTaken : kClosing);
    // A later start that gave up waiting has closed its end, and the write fails: the request
    // it was told is not acted on is dropped.
    const bool delivered =
        socket.flush() && socket.bytesToWrite() == 0 && socket.state() == QLocalSocket::ConnectedState;
    if (!takes || !delivered)
        return;
    if (m_take)
        m_take(path);
    else
        m_kept.push_back(path);
}

HandOverResult HandOverToRunningInstance(const std::string& folder, const std::string& path, int timeoutMs,
                                         const std::function<bool()>& instanceRuns)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // A running instance that is still starting may not listen yet.
    for (;;)
    {
        socket.connectToServer(QString::fromStdString(InstanceSocketPath(folder)));
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired() || (instanceRuns && !instanceRuns()))
            return HandOverResult::NoAnswer;
        QThread::msleep(kConnectRetryMs);
    }
    socket.write(QByteArray(kRequestMark) + QByteArray::fromStdString(path) + '\0');
    while (socket.bytesToWrite() > 0)
    {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return HandOverResult::NoAnswer;
    }
    QByteArray answer;
    while (!IsWholeAnswer(answer))
    {
        // An answer that came just as the time ran out still counts.
        if (!socket.waitForReadyRead(int(deadline.remainingTime())) && !socket.waitForReadyRead(0))
            break;
        answer += socket.readAll();
    }
    // Leaving closes the connection, which tells the running instance that nobody waits any
    // more for an answer.
    if (answer == kTaken)
        return HandOverResult::Taken;
    if (answer == kClosing)
        return HandOverResult::Closing;
    return HandOverResult::NoAnswer;
}
