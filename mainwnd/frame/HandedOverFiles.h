#pragma once

// The files that later starts of the program hand to the window: the window comes to the
// front, then opens each file as File > Open does, asking first about unsaved changes. A file
// waits while Open cannot run: until the stage has started, while the stage's simulation work
// runs, while a dialog or a menu is open and while Open is grey. A window that is closing, or was
// closed, takes no more.

#include <QObject>
#include <QTimer>

#include <deque>
#include <string>

class CDocumentController;
class CMainFrame;

class CHandedOverFiles : public QObject
{
    Q_OBJECT

public:
    CHandedOverFiles(CMainFrame& frame, CDocumentController& document);

    // False while the window is closing or once it was closed.
    bool TakesRequests() const;
    // A later start's request: the file to open, empty for none.
    void Take(const std::string& path);

private:
    void BringWindowToFront();
    void OpenWaitingFile();
    bool OpenMayRun() const;

    CMainFrame& m_frame;
    CDocumentController& m_document;
    std::deque<std::string> m_waiting;
    QTimer m_retry;
};
