#pragma once

// A later start of the program hands its project file to the instance that runs, through a
// local socket beside the single-instance lock that only the user can reach. A request names
// one file by its absolute path, or none to bring the running window to the front; nothing
// else can be asked. The running instance answers at once that it took the request and acts
// on it later.

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

class CInstanceServer : public QObject
{
    Q_OBJECT

public:
    // The socket "sparvane.socket" in `folder`, the folder of the single-instance lock.
    explicit CInstanceServer(const std::string& folder);
    ~CInstanceServer() override;

    // Starts listening, in place of a socket that a crashed instance left; false when the
    // socket cannot be made, with the reason in FailureReason().
    bool Listen();
    const std::string& FailureReason() const { return m_failureReason; }

    // Takes each request: the path of the file to open, empty for none; true when it took
    // the request, which the later start is then told. Requests that come before a handler is
    // set are taken and kept for it.
    using Handler = std::function<bool(const std::string& path)>;
    void SetHandler(Handler handler);

private:
    void Accept();
    void Read(QLocalSocket& socket);

    QLocalServer* m_server;
    QString m_path;
    std::string m_failureReason;
    Handler m_handler;
    std::vector<std::string> m_kept;
};

// Hands `path` (an absolute path, or empty for none) to the instance that listens in `folder`,
// waiting for it to start listening if need be. True when it answered within `timeoutMs`
// that it took the request.
bool HandOverToRunningInstance(const std::string& folder, const std::string& path, int timeoutMs);
