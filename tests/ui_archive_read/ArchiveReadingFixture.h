#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include <QLineEdit>
#include <QTest>

#include "CliTestSupport.h"
#include "MainWindowFixture.h"
#include "ScopedEnvironment.h"
#include "WindowDriver.h"
#include "ui/archive/reading/ArchiveReadingCommands.h"
#include "ui/keys/KeyInputWindow.h"

namespace zorv::test {

namespace fs = std::filesystem;

inline constexpr const char* kKey = "Kestrel over the marsh 42";

// Answers the modal windows that open one after another, each action from inside its own
// window, the next one only once the one before has closed.
inline void answerModals(std::vector<std::function<void(QWidget*)>> actions)
{
    if (actions.empty())
        return;
    auto first = std::move(actions.front());
    actions.erase(actions.begin());
    onNextModal([first = std::move(first), rest = std::move(actions)](QWidget* modal) mutable {
        first(modal);
        answerModals(std::move(rest));
    });
}

// Types a key into the key input window and accepts it with Enter and the given modifiers
// (none: open for decryption, Shift: open for update).
inline std::function<void(QWidget*)> typeKey(std::string key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [key = std::move(key), modifiers](QWidget* modal) {
        auto* window = qobject_cast<KeyInputWindow*>(modal);
        ASSERT_NE(window, nullptr) << "not the key input window: " << modal->windowTitle().toStdString();
        QTest::keyClicks(window->keyField(), QString::fromStdString(key));
        QTest::keyClick(window->keyField(), Qt::Key_Return, modifiers);
    };
}

// A tree of real files with known times and one read-only file, archived by the
// command-line tool under kKey, and a main window to open it in.
class ArchiveReadingFixture : public MainWindowFixture {
protected:
    ArchiveReadingFixture()
    {
        fs::create_directories(folder.file("src/docs/sub"));
        fs::create_directories(folder.file("src/docs/hollow"));
        put("src/docs/a.bin", cli::test::pattern(300'000, 1), 1'600'000'000);
        put("src/docs/sub/b.txt", std::string(80'000, 'b'), 1'500'000'002);
        put("src/docs/empty.txt", "", 1'400'000'004);
        put("src/note.txt", "a note\r\n", 1'300'000'006);
        put("src/other.txt", "not asked for", 1'300'000'008);
        fs::permissions(folder.file("src/docs/sub/b.txt"), fs::perms::owner_write | fs::perms::group_write,
                        fs::perm_options::remove);
    }

    void put(const std::string& name, const std::string& content, std::int64_t seconds)
    {
        cli::test::writeFile(folder.file(name), content);
        const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.file(name).c_str(), times, 0), 0) << name;
    }
    static std::int64_t modifiedAt(const std::string& path)
    {
        struct stat facts {};
        return ::stat(path.c_str(), &facts) == 0 ? static_cast<std::int64_t>(facts.st_mtime) : -1;
    }

    // The tool writes the archive from the top-level items of src, under kKey.
    void createArchive(const std::string& archive, std::vector<std::string> options = {})
    {
        const cli::test::KeyPipe keys(std::string(kKey) + "\n");
        std::vector<std::string> args = {"create",
                                         archive,
                                         folder.file("src/docs"),
                                         folder.file("src/note.txt"),
                                         folder.file("src/other.txt"),
                                         "--key-fd",
                                         keys.fd(),
                                         "-q"};
        args.insert(args.end(), options.begin(), options.end());
        const cli::test::ToolRun created = cli::test::runTool(args);
        ASSERT_EQ(created.status, 0) << created.err;
    }

    // The open dialog answers with this name, as if it had been chosen there.
    void chooseInOpenDialog(const std::string& name, ArchiveFileFilter filter = ArchiveFileFilter::AllArchives)
    {
        commands.reading->setArchiveFileChooser([name, filter](QWidget*, const QString&, const QString&) {
            return std::optional<ChosenArchiveFile>(ChosenArchiveFile{name, filter});
        });
    }

    // Ctrl+Insert with the key window answered: first the wrong keys (each followed by Retry
    // at the header question), then kKey.
    void openWithKey(Qt::KeyboardModifiers accept = Qt::NoModifier)
    {
        answerModals({typeKey(kKey, accept)});
        press(Qt::Key_Insert, Qt::ControlModifier);
    }

    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const ScriptedInteraction::Message& message : port.messages())
            texts.push_back(message.text);
        return texts;
    }
    bool saidLast(const std::string& text) const
    {
        return !port.messages().empty() && port.messages().back().text == text;
    }

    ScopedEnvironment configHome{"XDG_CONFIG_HOME", folder.file("config")};
};

} // namespace zorv::test
