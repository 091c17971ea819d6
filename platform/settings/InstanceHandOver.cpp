#include "platform/settings/InstanceHandOver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <utility>

namespace
{

// A request is this mark, the path's UTF-8 bytes and a zero byte; the answer is kTaken.
constexpr char kRequestMark[] = "sparvane-open\n";
constexpr char kTaken[] = "taken\n";
// Room for any path the system takes.
constexpr qint64 kMaxRequestBytes = 64 * 1024;
// A connection that sends no whole request within this is dropped.
constexpr int kRequestMs = 5000;
constexpr int kConnectRetryMs = 100;

QString SocketPath(const std::string& folder)
{
    return QDir(QString::fromStdString(folder)).filePath(QStringLiteral("sparvane.socket"));
}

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

} // namespace

CInstanceServer::CInstanceServer(const std::string& folder)
    : m_server(new QLocalServer(this)), m_path(SocketPath(folder))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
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

void CInstanceServer::SetHandler(Handler handler)
{
    m_handler = std::move(handler);
    if (!m_handler)
        return;
    for (const std::string& path : std::exchange(m_kept, {}))
        m_handler(path);
}

void CInstanceServer::Accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection())
    {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(*socket); });
        QTimer::singleShot(kRequestMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            Read(*socket);
    }
}

void CInstanceServer::Read(QLocalSocket& socket)
{
    const QByteArray bytes = socket.peek(kMaxRequestBytes + 1);
    const qsizetype end = bytes.indexOf('\0');
    if (end < 0 && bytes.size() <= kMaxRequestBytes)
        return;
    std::string path;
    bool taken = false;
    if (ParseRequest(bytes.left(end + 1), path))
    {
        if (m_handler)
        {
            taken = m_handler(path);
        }
        else
        {
            m_kept.push_back(path);
            taken = true;
        }
    }
    socket.readAll();
    if (taken)
    {
        socket.write(kTaken);
        socket.flush();
    }
    socket.disconnectFromServer();
}

bool HandOverToRunningInstance(const std::string& folder, const std::string& path, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // A running instance that is still starting may not listen yet.
    for (;;)
    {
        socket.connectToServer(SocketPath(folder));
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kConnectRetryMs);
    }
    socket.write(QByteArray(kRequestMark) + QByteArray::fromStdString(path) + '\0');
    while (socket.bytesToWrite() > 0)
    {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() < qsizetype(sizeof(kTaken)))
    {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
        answer += socket.readAll();
    }
    return answer == kTaken;
}
