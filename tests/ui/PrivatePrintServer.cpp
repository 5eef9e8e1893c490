/*
 * Runs a private cupsd as a child process, with every path inside a temporary folder, and adds
 * cups-pdf queues to it through the lpadmin and cupsreject clients. The constructor makes the
 * folder; start checks the host and then startServer writes both configuration files, launches
 * cupsd in the foreground and waits until its socket takes a connection. Queue calls need a
 * running server, since each client is sent to the socket with -h. waitForPdfs polls jobs through
 * this process's own print client, which the PrintServerAddress made in startServer points at the
 * socket. It remembers collected job ids, so a later call returns only newer PDFs.
 */
#include "PrivatePrintServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <QDeadlineTimer>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "FileContent.h"

namespace zorv::test {

namespace {

namespace fs = std::filesystem;

// start refuses to run when this backend file is missing or any group or other permission bit is
// set on it. The PPD is read as the base of every queue's PPD.
constexpr const char* kBackend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* kPdfQueuePpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
// No configuration file of this name exists, so cups-pdf takes its built-in settings and the
// queue's, not the system's.
constexpr const char* kBackendUri = "cups-pdf:/zorv-test";
// Time limits in seconds: start waits kStartSeconds for the socket, each client run gets
// kClientSeconds, and waitForPdfs waits kJobSeconds for a queue's jobs.
constexpr int kStartSeconds = 20;
constexpr int kClientSeconds = 30;
constexpr int kJobSeconds = 120;

// Searches PATH first and only then /usr/sbin and /sbin, so a program missing from PATH can still
// be found. An empty result means neither search found it, which start reports as not installed.
QString findProgram(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"}) : found;
}

// The server's own paths; logs, spool and state stay in the folder.
std::string filesConfiguration(const std::string& folder)
{
    return "ServerRoot " + folder + "/conf\n" + "RequestRoot " + folder + "/spool\n" + "TempDir " + folder +
           "/spool/tmp\n" + "CacheDir " + folder + "/cache\n" + "StateDir " + folder + "/state\n" + "AccessLog " +
           folder + "/log/access_log\n" + "ErrorLog " + folder + "/log/error_log\n" + "PageLog " + folder +
           "/log/page_log\n" + "Printcap " + folder +
           "/printcap\n"
           // Filters run as lp; the server refuses root for them.
           "User lp\nGroup lp\nSystemGroup root\n";
}

// The server listens only on the socket path, so no network port is opened. LogLevel debug fills
// error_log, which logTail quotes on failures.
std::string serverConfiguration(const std::string& socket)
{
    return "LogLevel debug\nListen " + socket + "\nBrowsing No\nWebInterface No\nDefaultAuthType None\n";
}

// In IPP, the states at or past stopped are stopped, canceled, aborted and completed. Held is
// added, so only pending and processing jobs keep waitForPdfs polling.
bool jobEnded(const cups_job_t& job)
{
    return job.state >= IPP_JSTATE_STOPPED || job.state == IPP_JSTATE_HELD;
}

} // namespace

// mkdtemp fills in the XXXXXX in place and creates the folder with mode 0700. The chmod to 0755
// lets filters running as lp enter it. If mkdtemp fails, m_folder stays empty, which start
// reports.
PrivatePrintServer::PrivatePrintServer()
{
    // Under /tmp, not $TMPDIR: the filters run as lp and must reach the spooled files, and a
    // socket path is short.
    std::string pattern = "/tmp/zorv-print-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) {
        m_folder = pattern;
        ::chmod(m_folder.c_str(), 0755);
    }
}

// The address is reset first, so this process's print client is no longer pointed at the socket
// before the server goes away. The server gets SIGTERM and 10 s, then a kill. The error_code
// overload of remove_all keeps the destructor from throwing.
PrivatePrintServer::~PrivatePrintServer()
{
    m_address.reset();
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
}

// Returns the first reason the server cannot run here, checked in this order: root, programs,
// backend and PPD, backend permissions, folder. An empty string means startServer succeeded.
std::string PrivatePrintServer::start()
{
    if (::geteuid() != 0)
        return "cups-pdf writes its PDFs only under a print server started as root";
    if (findProgram("cupsd").isEmpty() || findProgram("lpadmin").isEmpty())
        return "cupsd or lpadmin is not installed (packages cups, cups-client)";
    struct stat backend {};
    if (::stat(kBackend, &backend) != 0 || !fs::exists(kPdfQueuePpd))
        return "the cups-pdf backend is not installed (package printer-driver-cups-pdf)";
    // The server runs a backend as root only when no one else may run it.
    if ((backend.st_mode & 0077) != 0)
        return std::string(kBackend) + " may be run by others, so the server would not run it as root";
    if (m_folder.empty())
        return "no temporary folder for the print server";
    return startServer();
}

// The cups-pdf-spool, cups-pdf-log and gs-tmp folders are the relative folders named in each
// queue's PPD. They must exist before a job runs, because cups-pdf creates only absolute ones.
std::string PrivatePrintServer::startServer()
{
    for (const char* sub :
         {"conf", "spool", "spool/tmp", "cache", "state", "log", "cups-pdf-spool", "cups-pdf-log", "gs-tmp"})
        fs::create_directories(m_folder + "/" + sub);
    writeFile(m_folder + "/conf/cups-files.conf", filesConfiguration(m_folder));
    writeFile(m_folder + "/conf/cupsd.conf", serverConfiguration(socket()));

    // cupsd inherits this working folder and passes it on to the backend, so the PPD's relative
    // folder names resolve inside m_folder.
    m_server.setWorkingDirectory(QString::fromStdString(m_folder));
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.setStandardOutputFile(QString::fromStdString(m_folder + "/log/cupsd.out"));
    // -f keeps cupsd in the foreground, so QProcess tracks the server itself rather than a parent
    // that exits. -c and -s name the two files just written.
    m_server.start(findProgram("cupsd"), {"-f", "-c", QString::fromStdString(m_folder + "/conf/cupsd.conf"), "-s",
                                          QString::fromStdString(m_folder + "/conf/cups-files.conf")});
    if (!m_server.waitForStarted(5000))
        return "cupsd did not start: " + m_server.errorString().toStdString();

    // The print client is pointed at the socket before the server answers. It stays pointed there
    // even if the wait below fails, until the destructor resets m_address.
    m_address = std::make_unique<PrintServerAddress>(socket());
    const QDeadlineTimer deadline(kStartSeconds * 1000);
    // Polls every 100 ms. A cupsd that has exited ends the wait at once, with its output and log.
    // The socket file appearing is not enough on its own; a connection must succeed.
    while (!deadline.hasExpired()) {
        if (m_server.state() == QProcess::NotRunning)
            return "cupsd stopped at once: " + readFile(m_folder + "/log/cupsd.out") + logTail();
        if (fs::exists(socket())) {
            // Port 0 with a socket path as the host, no encryption, blocking, with a 1000 ms
            // connect timeout. The connection is closed at once; it only proves the server
            // accepts.
            http_t* http =
                httpConnect2(socket().c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
            if (http != nullptr) {
                httpClose(http);
                return {};
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "cupsd did not answer on its socket within " + std::to_string(kStartSeconds) + " s: " + logTail();
}

// The arguments are taken by value so "-h <socket>" can go in front. After both prepends, the list
// reads "-h", socket, then the caller's arguments. The output is merged and put into the failure
// message when the client times out or exits non-zero.
bool PrivatePrintServer::runClient(const QString& program, QStringList arguments)
{
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    arguments.prepend(QString::fromStdString(socket()));
    arguments.prepend("-h");
    client.start(findProgram(program), arguments);
    if (!client.waitForFinished(kClientSeconds * 1000)) {
        client.kill();
        client.waitForFinished(5000);
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return false;
    }
    const std::string output = client.readAll().toStdString();
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << ": " << output;
        return false;
    }
    return true;
}

// The absolute form of the "out-<queue>" folder that the queue's PPD names relative to the
// server's working folder.
std::string PrivatePrintServer::outputFolder(const std::string& queue) const
{
    return m_folder + "/out-" + queue;
}

// Each setting is appended to the PPD as a one-choice option whose default is the value. For a
// queue named "q", the Out setting becomes "*OpenUI *Out: PickOne", "*DefaultOut: out-q",
// "*CloseUI: *Out". lpadmin -E then enables the queue and makes it accept jobs.
bool PrivatePrintServer::addPdfQueue(const std::string& name)
{
    fs::create_directories(outputFolder(name));
    // cups-pdf takes these settings from the PPD's defaults; each names a folder relative to
    // the server's working folder, which must exist (cups-pdf creates only absolute ones).
    std::string ppd = readFile(kPdfQueuePpd);
    const std::pair<const char*, std::string> settings[] = {
        {"Out", "out-" + name},      {"AnonDirName", "out-" + name},
        {"Spool", "cups-pdf-spool"}, {"Log", "cups-pdf-log"},
        {"GSTmp", "gs-tmp"},         {"Grp", "lp"},
    };
    for (const auto& [key, value] : settings) {
        ppd +=
            std::string("*OpenUI *") + key + ": PickOne\n*Default" + key + ": " + value + "\n*CloseUI: *" + key + "\n";
    }
    const std::string ppdFile = m_folder + "/" + name + ".ppd";
    writeFile(ppdFile, ppd);
    return runClient("lpadmin", {"-p", QString::fromStdString(name), "-E", "-v", kBackendUri, "-P",
                                 QString::fromStdString(ppdFile), "-o", "printer-is-shared=false"});
}

bool PrivatePrintServer::setDefaultQueue(const std::string& name)
{
    return runClient("lpadmin", {"-d", QString::fromStdString(name)});
}

// Makes the queue refuse new jobs through cupsreject, with the same failure reporting as the other
// client calls.
bool PrivatePrintServer::rejectJobs(const std::string& name)
{
    return runClient("cupsreject", {QString::fromStdString(name)});
}

// An empty job list counts as all ended, so a queue with no jobs returns an empty list at once. A
// negative count is treated as zero. Jobs are taken in id order. Ids already collected by an
// earlier call are skipped: after jobs 1 and 2 were returned, a new job 3 yields only its own
// PDFs.
std::vector<std::string> PrivatePrintServer::waitForPdfs(const std::string& queue)
{
    std::vector<std::string> pdfs;
    const QDeadlineTimer deadline(kJobSeconds * 1000);
    for (;;) {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
        const bool allEnded = std::all_of(jobs, jobs + std::max(count, 0), jobEnded);
        if (allEnded || deadline.hasExpired()) {
            std::vector<cups_job_t> sorted(jobs, jobs + std::max(count, 0));
            std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
            for (const cups_job_t& job : sorted) {
                if (std::find(m_collectedJobs.begin(), m_collectedJobs.end(), job.id) != m_collectedJobs.end())
                    continue;
                m_collectedJobs.push_back(job.id);
                if (job.state != IPP_JSTATE_COMPLETED) {
                    ADD_FAILURE() << "print job " << job.id << " ended in state " << job.state << "\n" << logTail();
                    continue;
                }
                // cups-pdf ends each file name with the job's number.
                const std::string suffix = "job_" + std::to_string(job.id) + ".pdf";
                for (const auto& entry : fs::directory_iterator(outputFolder(queue))) {
                    const std::string file = entry.path().filename().string();
                    // Every file in the queue's folder whose name ends in "job_<id>.pdf" is added,
                    // so one job may contribute more than one path.
                    if (file.size() >= suffix.size() &&
                        file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
                        pdfs.push_back(entry.path().string());
                }
            }
            cupsFreeJobs(count, jobs);
            if (!allEnded)
                ADD_FAILURE() << "print jobs still running after " << kJobSeconds << " s\n" << logTail();
            return pdfs;
        }
        cupsFreeJobs(count, jobs);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// Keeps the last 6000 characters of error_log, with "..." in front when it was cut.
std::string PrivatePrintServer::logTail() const
{
    std::string log = readFile(m_folder + "/log/error_log");
    if (log.size() > 6000)
        log = "..." + log.substr(log.size() - 6000);
    return "\n--- print server log ---\n" + log;
}

} // namespace zorv::test
