#include "ui/archive/writing/ArchiveWriteFlow.h"

#include <QCoreApplication>
#include <QMainWindow>

#include "interaction/Interaction.h"
#include "operations/ApplicationContext.h"
#include "operations/StubLocation.h"
#include "operations/StubSeal.h"
#include "operations/Workspace.h"
#include "platform/SecureWipe.h"
#include "ui/archive/ArchiveInformationWindow.h"
#include "ui/archive/SaveArchiveWindow.h"
#include "ui/archive/writing/ArchiveWritingCommands.h"
#include "ui/view/MainView.h"

namespace zorv {

namespace {

constexpr const char* kNoStub =
    QT_TRANSLATE_NOOP("ArchiveWriteFlow", "Self-decrypting archive cannot be created because the "
                                          "decrypting program was not found. Create a standard archive instead");

bool writingBegan(const ArchiveWriteResult& result)
{
    return result.stop == ArchiveWriteStop::Written && result.outcome.end != ArchiveWriteEnd::Declined &&
           result.outcome.end != ArchiveWriteEnd::AnalysisAborted;
}

} // namespace

ArchiveWriteFlow::ArchiveWriteFlow(ArchiveWritingCommands& family)
    : m_family(family), m_view(family.view()), m_context(family.context()), m_keys(family.keys()),
      m_stub(LocateStub({}, m_context.stub()))
{
}

ArchiveWriteFlow::~ArchiveWriteFlow() = default;

ArchiveWriteRequest ArchiveWriteFlow::requestFromOptions()
{
    ArchiveWriteRequest request;
    request.wipeRounds = m_view.takeWipeRounds();
    request.compress = m_view.compressChecked();
    request.wipe = m_view.wipeAfterChecked();
    return request;
}

ArchiveWriteWindows ArchiveWriteFlow::writingWindows(SaveWindowSetUp setUp)
{
    ArchiveWriteWindows windows;
    windows.chooseArchive = [this, setUp = std::move(setUp)](ArchiveWriteRequest& request) {
        return chooseArchive(setUp, request);
    };
    windows.showInformation = [this](const ArchiveInformation& information) { showInformation(information); };
    // The list shows the walked folder sizes while the writing keeps the main window locked.
    windows.foldersWalked = [this] { m_view.refreshList(); };
    return windows;
}

bool ArchiveWriteFlow::chooseArchive(const SaveWindowSetUp& setUp, ArchiveWriteRequest& request)
{
    SaveArchiveWindow& window = m_family.saveWindow();
    setUp(window);
    const bool accepted = window.showModal();
    if (accepted) {
        request.archiveName = window.archiveName();
        request.volumeSize = window.volumeSize();
        request.comment = window.comment();
        request.selfDecrypting = window.selfDecrypting();
    }
    window.setComment({}); // the comment travels on in the request only
    if (!accepted)
        return false;
    m_family.announceArchiveChosen(request.archiveName);
    if (request.selfDecrypting && !checkStub()) {
        WipeString(request.comment);
        return false;
    }
    // From the folder walk to the last message nothing else may start in the main window.
    m_busy.emplace(m_view.window());
    return true;
}

// The stub is read and its seal checked before anything is written: a damaged stub is never
// copied in front of an archive.
bool ArchiveWriteFlow::checkStub()
{
    m_checkedStub.reset();
    if (!m_stub) {
        m_context.port().ShowMessageBox(QCoreApplication::translate("ArchiveWriteFlow", kNoStub).toStdString(),
                                        kButtonOk, MessageKind::Error);
        return false;
    }
    const StubLoad loaded = LoadCheckedStub(*m_stub, m_stubBytes);
    if (loaded != StubLoad::Intact) {
        m_context.port().ShowMessageBox(StubProblemText(loaded, m_stub->executablePath), kButtonOk, MessageKind::Error);
        return false;
    }
    m_checkedStub = StubSource{m_stub->executablePath, 0, m_stubBytes};
    return true;
}

// The main window's commands are locked while the writing runs, the window itself is not:
// the information window is its dialog like every other.
void ArchiveWriteFlow::showInformation(const ArchiveInformation& information)
{
    ArchiveInformationWindow window(m_context.port(), &m_view.window());
    window.showModal(information);
}

void ArchiveWriteFlow::finish(const ArchiveWriteResult& result)
{
    m_busy.reset();
    m_view.setWipeAfterChecked(false);
    if (writingBegan(result)) {
        m_context.workspace().endFlow();
        m_view.setCompressChecked(false);
        m_view.resetToFilesMode();
    } else {
        m_view.refreshList();
    }
    m_view.focusList();
}

} // namespace zorv
