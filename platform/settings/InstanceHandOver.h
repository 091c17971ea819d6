#pragma once

// A later start of the program hands its project file to the instance that runs, through a
// local socket beside the single-instance lock, in a folder that only the user can reach. A
// request names one file by its absolute path, or none to bring the running window to the
// front; nothing else can be asked. The running instance answers first and acts only once the
// answer has reached a later start that still waits for it: a later start that gave up has
// closed its end, so its request is dropped.

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

// The socket "sparvane.socket" in `folder`.
std::string InstanceSocketPath(const std::string& folder);
// The longest path a local socket can have.
std::size_t MaxInstanceSocketPathBytes();

class CInstanceServer : public QObject
{
    Q_OBJECT

public:
    // The socket in `folder`, the folder of the single-instance lock, which only the user can
    // reach.
    explicit CInstanceServer(const std::string& folder);
    ~CInstanceServer() override;

    // Starts listening, in place of a socket that a crashed instance left; false when the
    // socket cannot be made, with the reason in FailureReason().
    bool Listen();
    const std::string& FailureReason() const { return m_failureReason; }

    // takesRequests tells whether requests are taken now; while it says no (the program is
    // closing), later starts are told so. take acts on a request that was taken: the path of
    // the file to open, empty for none. Requests taken before a handler is set are kept for it.
    using TakesRequests = std::function<bool()>;
    using Take = std::function<void(const std::string& path)>;
    void SetHandler(TakesRequests takesRequests, Take take);

private:
    void Accept();
    void Read(QLocalSocket& socket);
    void Answer(QLocalSocket& socket, const std::string& path);

    QLocalServer* m_server;
    QString m_path;
    std::string m_failureReason;
    TakesRequests m_takesRequests;
    Take m_take;
    std::vector<std::string> m_kept;
    int m_connections = 0;
};

enum class HandOverResult
{
    Taken,     // the running instance took the request
    Closing,   // the running instance is closing and takes no requests
    NoAnswer,  // nothing listens, or no answer came in time; the request is dropped
};

// Hands `path` (an absolute path, or empty for none) to the instance that listens in `folder`,
// waiting for it to start listening if need be, for at most `timeoutMs`. While it cannot
// connect it asks `instanceRuns`, when given, and stops once that says the instance has ended.
HandOverResult HandOverToRunningInstance(const std::string& folder, const std::string& path, int timeoutMs,
                                         const std::function<bool()>& instanceRuns = {});
