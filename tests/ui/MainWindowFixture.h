#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include "ListDriving.h"
#include "TemporaryFolder.h"
#include "interaction/ScriptedInteraction.h"
#include "list/SelectionAdd.h"
#include "operations/ApplicationContext.h"
#include "ui/desktop/DesktopCommands.h"
#include "ui/main/MainWindow.h"

QT_BEGIN_NAMESPACE
// Failures show texts, not their UTF-16 code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{' << texts.join(QStringLiteral("|")).toStdString() << '}';
}
QT_END_NAMESPACE

namespace zorv::test {

// The caption a control shows: a button's or a label's text, a frame's title, a field's text.
inline QString captionOf(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    return {};
}

// Acts on the popup menu that opens next, from inside its own event loop; the action is
// expected to close it. Gives up with a failure when no menu opens in time.
inline void onNextMenu(std::function<void(QMenu&)> action, QDeadlineTimer deadline = QDeadlineTimer(10000))
{
    QTimer::singleShot(0, qApp, [action = std::move(action), deadline]() mutable {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            if (deadline.hasExpired())
                ADD_FAILURE() << "no menu opened";
            else
                onNextMenu(std::move(action), deadline);
            return;
        }
        action(*menu);
        if (menu->isVisible()) {
            ADD_FAILURE() << "the menu is still open after the test's action";
            menu->close();
        }
    });
}

// A shown main window on a context whose port is scripted, with a temporary folder for
// real files. Questions nobody expected fail the test.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture() : context(port)
    {
        port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
        window = std::make_unique<MainWindow>(context);
        commands = InstallDesktopCommands(*window, context);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    const MainWindowControls& ui() const { return window->controls(); }
    QTreeView& list() const { return *ui().list; }

    // Puts names of the temporary folder on the list, as the selection window does.
    void add(const std::vector<AddLine>& lines)
    {
        const AddResult result = AddLines(context.list(), port, folder.path(), lines);
        ASSERT_EQ(result.outcome, AddOutcome::Completed);
        window->refreshList();
    }
    // Creates the file (and the folders on its way) with size bytes.
    std::string makeFile(const std::string& name, std::size_t size) const
    {
        return folder.writeFile(name, std::string(size, 'x'));
    }

    // Shows entries as an archive opened in the given mode would (each entry: kind, path).
    void showArchive(ArchiveOpenMode mode, const std::vector<std::pair<int, std::string>>& entries)
    {
        for (const auto& [kind, path] : entries)
            context.list().ChainAppend(kind, path, 0, isFileKind(kind) ? 1000 : 0, 1, kScanSettled);
        OpenArchiveState& archive = context.openArchive();
        archive.name = "/archives/arch1.dat";
        archive.mode = mode;
        archive.open = true;
        window->showOpenArchive();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&list(), key, modifiers);
    }

    QStringList names() const { return shownNames(list()); }
    // Makes the line with this name the current and only chosen line.
    void choose(const QString& name) { chooseLine(list(), name); }
    QString cell(const QString& name, int column) const { return shownCell(list(), name, column); }
    const SelectionEntry* entry(const std::string& path) { return context.list().findFirst(path); }

    TemporaryFolder folder;
    ScriptedInteraction port;
    ApplicationContext context;
    std::unique_ptr<MainWindow> window;
    DesktopCommands commands; // the window's families, its children
};

} // namespace zorv::test
