/*
 * Starts the program. It settles the heap limits before Qt starts and builds the settings store,
 * prompt and program starter that Program runs on. Program::Main then decides, from the arguments
 * after the program's own name, whether to go on. If it does, prompts are parented to the main
 * window. A settings problem is put to the user once the event loop runs.
 */
#include "app/shell/frm_main.h"
#include "app/shell/program.h"
#include "app/shell/program_title.h"
#include "app/shell/screenshot_switch.h"
#include "platform/heap_limits.h"
#include "platform/qt_program_starter.h"
#include "platform/qt_prompt.h"
#include "platform/qt_settings_store.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    vrn::settleHeapLimits();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(vrn::kProgramTitle));

    vrn::QtSettingsStore settings(QLatin1String(vrn::kProgramTitle));
    vrn::QtPrompt prompt(QLatin1String(vrn::kProgramTitle));
    vrn::QtProgramStarter starter;
    vrn::Program program({settings, prompt, starter});
    // A false result ends the program with status 0 before any event loop runs.
    if (!program.Main(QApplication::arguments().mid(1))) {
        return 0;
    }
    prompt.setParentWindow(program.mainWindow());
    vrn::ScreenshotSwitch screenshot(*program.mainWindow());
    if (!settings.problem().isEmpty()) {
        // Told over the main window once it shows.
        QTimer::singleShot(0, program.mainWindow(), [&] {
            prompt.messageBox(settings.problem(), {.icon = vrn::MsgBoxIcon::Exclamation});
        });
    }
    return QApplication::exec();
}
