#include "app/shell/options_dialog.h"
#include "platform/testing/memory_settings_store.h"
#include "platform/testing/scripted_prompt.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>

#include <gtest/gtest.h>

// The Formating tab's boxes show their widest values whole on every screen the program may open
// on. The test program runs with screens of 800 x 600, 1280 x 1024 and 1920 x 1200 (its ctest
// environment); started otherwise, it uses the screens it finds.

namespace vrn {
namespace {

// Whether `box` shows its whole text: scrolled to the end of it, it still shows its start.
bool showsWhole(QLineEdit& box) {
    box.setCursorPosition(static_cast<int>(box.text().size()));
    box.grab();  // the text is laid out where it paints
    const QRect inside = box.contentsRect().marginsRemoved(box.textMargins());
    return box.cursorPositionAt(QPoint(inside.left() + 1, inside.center().y())) == 0;
}

TEST(OptionsDialogScreens, EverySizeBoxShowsItsWidestValueWhole) {
    struct Case {
        const char* box;
        const char* value;
    };
    // The widest each box takes, and a value as the preferences hold it.
    const Case cases[] = {
        {"txtPGHeight", "9999879.99"}, {"txtPHeight", "4999999.75"}, {"txtPWidth", "9999999.99"},
        {"TxtFontSize", "2160"},       {"txtPWidth", "2700"},        {"txtPHeight", "700.5"},
    };
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_FALSE(screens.isEmpty());
    for (QScreen* screen : screens) {
        SCOPED_TRACE(screen->name().toStdString());
        Preferences preferences;
        MemorySettingsStore settings;
        ScriptedPrompt prompt;
        OptionsDialog dialog(preferences, settings, prompt, nullptr);
        dialog.setScreen(screen);
        dialog.move(screen->availableGeometry().topLeft());
        dialog.show();
        QApplication::processEvents();
        ASSERT_EQ(dialog.screen(), screen);
        EXPECT_LE(dialog.frameGeometry().width(), screen->availableGeometry().width());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.box) + " " + c.value);
            auto* box = dialog.findChild<QLineEdit*>(QLatin1String(c.box));
            ASSERT_NE(box, nullptr);
            box->setText(QLatin1String(c.value));
            emit box->editingFinished();
            ASSERT_EQ(box->text(), QLatin1String(c.value)) << "the dialog refused the value";
            EXPECT_TRUE(showsWhole(*box)) << "a box " << box->width() << " pixels wide";
        }
        dialog.reject();
    }
}

}  // namespace
}  // namespace vrn
