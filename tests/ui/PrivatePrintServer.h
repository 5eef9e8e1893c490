#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QProcess>
#include <QStringList>

#include "PrintServerAddress.h"

namespace zorv::test {

// A print server of the test's own: cupsd with its whole configuration, spool, cache, state
// and logs in one temporary folder, listening on a socket in that folder only (no network
// port, no browsing, nothing changed outside the folder), with PDF queues whose pages the
// cups-pdf backend writes into per-queue folders. While it runs, this process prints to it.
//
// cups-pdf reads its settings from a fixed place under /etc and from the queue's PPD. The
// PPD's values cannot hold a '/', so the queues name their folders relative to the server's
// working folder, which the backend inherits: the test's folder.
class PrivatePrintServer {
public:
    PrivatePrintServer();
    ~PrivatePrintServer();
    PrivatePrintServer(const PrivatePrintServer&) = delete;
    PrivatePrintServer& operator=(const PrivatePrintServer&) = delete;

    // Starts the server and points this process at it; empty when it runs, otherwise why it
    // cannot run here.
    std::string start();

    // A cups-pdf queue; false (with the reason added as a test failure) when not set up.
    bool addPdfQueue(const std::string& name);
    bool setDefaultQueue(const std::string& name);
    bool rejectJobs(const std::string& name);

    // Waits until every job of the queue has ended and returns the PDF of each, oldest first;
    // a job that did not complete is a test failure, with the server's log.
    std::vector<std::string> waitForPdfs(const std::string& queue);

    // The end of the server's log, to explain a failure.
    std::string logTail() const;

private:
    bool runClient(const QString& program, QStringList arguments);
    std::string outputFolder(const std::string& queue) const;
    std::string socket() const { return m_folder + "/cups.sock"; }
    std::string startServer();

    std::string m_folder;
    QProcess m_server;
    std::unique_ptr<PrintServerAddress> m_address;
    std::vector<int> m_collectedJobs;
};

} // namespace zorv::test
