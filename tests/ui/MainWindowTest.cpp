/*
 * Builds a main window on a scripted interaction port and an application context with the desktop
 * commands installed. It checks the window's title and the Exit label, then closes the window by
 * clicking Exit or by pressing Escape on it.
 */
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "interaction/ScriptedInteraction.h"
#include "operations/ApplicationContext.h"
#include "ui/desktop/DesktopCommands.h"
#include "ui/main/MainWindow.h"

namespace zorv {
namespace {

class MainWindowExit : public ::testing::TestWithParam<bool> {};

TEST_P(MainWindowExit, ClosesWithTheExitButtonOrEscape)
{
    const bool useEscape = GetParam();
    ScriptedInteraction port;
    ApplicationContext context(port);
    MainWindow window(context);
    InstallDesktopCommands(window, context);
    window.show();
    EXPECT_EQ(window.windowTitle(), "ZORV Data Security");
    EXPECT_EQ(window.exitButton()->text(), "Exit [Esc]");

    if (useEscape) {
        // The key click goes to the button, so Escape must work while Exit has the focus.
        window.exitButton()->setFocus();
        QTest::keyClick(window.exitButton(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(window.exitButton(), Qt::LeftButton);
    }
    EXPECT_FALSE(window.isVisible());
}

// Names the two instances "ExitButton" and "Escape" instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Ways, MainWindowExit, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Escape" : "ExitButton");
                         });

} // namespace
} // namespace zorv
