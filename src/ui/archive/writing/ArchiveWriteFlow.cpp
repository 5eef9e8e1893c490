#include "ui/archive/writing/ArchiveWriteFlow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QTreeView>

#include "interaction/Interaction.h"
#include "operations/ApplicationContext.h"
#include "operations/StubLocation.h"
#include "operations/StubSeal.h"
#include "platform/SecureWipe.h"
#include "ui/archive/ArchiveInformationWindow.h"
#include "ui/archive/SaveArchiveWindow.h"
#include "ui/keys/KeyInputWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WipeRoundsBox.h"

namespace zorv {

namespace {

constexpr const char* kNoStub =
    QT_TRANSLATE_NOOP("ArchiveWriteFlow", "Self-decrypting archive cannot be created because the "
                                          "decrypting program was not found. Create a standard archive instead");

// The windows are made once, as children of the main window, and kept: the volume size,
// the self-decrypting box and the dialogs' folders stay as the person left them.
template <typename Window> Window& keptWindow(MainWindow& main, ApplicationContext& context)
{
    if (auto* window = main.findChild<Window*>(QString(), Qt::FindDirectChildrenOnly))
        return *window;
    return *new Window(context, &main);
}

bool writingBegan(const ArchiveWriteResult& result)
{
    return result.stop == ArchiveWriteStop::Written && result.outcome.end != ArchiveWriteEnd::Declined &&
           result.outcome.end != ArchiveWriteEnd::AnalysisAborted;
}

} // namespace

ArchiveWriteFlow::ArchiveWriteFlow(MainWindow& main, ApplicationContext& context)
    : m_main(main), m_context(context), m_stub(LocateStub({}, context.stub()))
{
}

ArchiveWriteFlow::~ArchiveWriteFlow() = default;

ArchiveWriteRequest ArchiveWriteFlow::requestFromOptions()
{
    m_main.controls().rounds->takeTypedText(); // a count typed but not yet confirmed counts
    ArchiveWriteRequest request;
    request.compress = m_main.compressChecked();
    request.wipe = m_main.wipeAfterChecked();
    request.wipeRounds = m_main.wipeRounds();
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
    windows.foldersWalked = [this] { m_main.refreshList(); };
    return windows;
}

bool ArchiveWriteFlow::chooseArchive(const SaveWindowSetUp& setUp, ArchiveWriteRequest& request)
{
    SaveArchiveWindow& window = saveWindow();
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
    m_main.pointOpenDialogAt(request.archiveName);
    if (request.selfDecrypting && !checkStub()) {
        WipeString(request.comment);
        return false;
    }
    // From the folder walk to the last message nothing else may start in the main window.
    m_busy.emplace(m_main);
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
    ArchiveInformationWindow window(m_context.port(), &m_main);
    window.showModal(information);
}

void ArchiveWriteFlow::finish(const ArchiveWriteResult& result)
{
    m_busy.reset();
    const MainWindowControls& controls = m_main.controls();
    controls.wipeAfter->setChecked(false);
    if (writingBegan(result)) {
        m_context.keys().zeroAccumulator();
        m_context.keys().zeroVector();
        controls.compress->setChecked(false);
        m_main.resetToFilesMode();
    } else {
        m_main.refreshList();
    }
    m_main.focusList();
}

// The one key input window of the main window, shared with opening and the texts, so the
// folder its "Load key" starts in is the same everywhere.
KeyInputWindow& ArchiveWriteFlow::keyInputWindow()
{
    return m_main.keyInputWindow();
}

SaveArchiveWindow& ArchiveWriteFlow::saveWindow()
{
    return keptWindow<SaveArchiveWindow>(m_main, m_context);
}

} // namespace zorv
