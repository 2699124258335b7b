/*
 * Tests the INI-file settings store and the in-memory one. A fixture gives each test a temporary
 * folder holding one INI path. Tests either write through a store and check the raw text with
 * iniText, or seed raw text with writeIni and read it through a store. A fresh store opened on the
 * same path then shows what a second run of the program would read. The named-pipe test runs the
 * store inside a child process, so a store that blocks ends that child rather than hanging the
 * test run.
 */
#include "platform/qt_settings_store.h"
#include "platform/testing/memory_settings_store.h"

#include "tests/support/save_in_child.h"

#include <sys/stat.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vrn {
namespace {

class QtSettingsStoreTest : public ::testing::Test {
protected:
    // The file sits in the fixture's temporary folder, so it goes away with the fixture and no
    // test sees another's file.
    QString iniPath() const { return dir_.filePath("Vrn.ini"); }

    QString iniText() const {
        QFile file(iniPath());
        // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function returning
        // a value; a failed open yields empty text, and the caller's contains checks then fail
        // too.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    void writeIni(const QByteArray& text) const {
        QFile file(iniPath());
        // ASSERT here leaves only this helper, not the test, so a failed open shows up as a
        // failure while the test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir_;
};

TEST_F(QtSettingsStoreTest, StoresEveryTypeAsTextInItsSection) {
    {
        auto store = QtSettingsStore::forIniFile(iniPath());
        store->writeSingle("VRNSettings", "PracticeWidth", 2700);
        store->writeInteger("VRNSettings", "Def_PracticeFontSize", 10);
        // 0x80FF80 is 128·65536 + 255·256 + 128 = 8454016, the decimal text the file is expected
        // to hold.
        store->writeLong("Colors", "Color_0", 0x80FF80);
        // As a qint32, 0x8000000F is -2147483648 + 15 = -2147483633, so a long must be stored
        // signed.
        store->writeLong("VRNSettings", "InteractionColor", static_cast<qint32>(0x8000000F));
        store->writeBoolean("VRNSettings", "Show_No_Sponsor", false);
        store->setText("Directories", "BrowserPath", "/usr/bin/browser, with comma");
    }
    // The writing store lives in the block above, so it is gone before the file's text is read.
    const QString ini = iniText();
    EXPECT_TRUE(ini.contains("[VRNSettings]"));
    EXPECT_TRUE(ini.contains("PracticeWidth=2700"));
    EXPECT_TRUE(ini.contains("Def_PracticeFontSize=10"));
    // The key directly follows its header, so a write to Colors lands in its own section.
    EXPECT_TRUE(ini.contains("[Colors]\nColor_0=8454016"));
    EXPECT_TRUE(ini.contains("InteractionColor=-2147483633"));
    EXPECT_TRUE(ini.contains("Show_No_Sponsor=False"));

    auto reopened = QtSettingsStore::forIniFile(iniPath());
    EXPECT_EQ(reopened->readSingle("VRNSettings", "PracticeWidth", 0), 2700.0f);
    EXPECT_EQ(reopened->readInteger("VRNSettings", "Def_PracticeFontSize", 0), 10);
    EXPECT_EQ(reopened->readLong("VRNSettings", "InteractionColor", 0),
              static_cast<qint32>(0x8000000F));
    EXPECT_EQ(reopened->readBoolean("VRNSettings", "Show_No_Sponsor", true), false);
    EXPECT_EQ(reopened->readString("Directories", "BrowserPath", ""),
              "/usr/bin/browser, with comma");
}

TEST_F(QtSettingsStoreTest, MissingOrUnconvertibleValuesReadAsTheDefault) {
    // Each value is stored as text the read cannot convert, except HtmlURL: 70000 is expected to
    // fall outside readInteger's range, and "maybe" is neither boolean.
    writeIni(
        "[VRNSettings]\nPracticeWidth=wide\nDef_num_alternatives=70000\nShow_No_Sponsor=maybe\n"
        "HtmlURL=a,b\n[Colors]\nColor_1=blue\n");
    auto store = QtSettingsStore::forIniFile(iniPath());
    EXPECT_EQ(store->readSingle("VRNSettings", "PracticeWidth", 2700), 2700.0f);
    EXPECT_EQ(store->readInteger("VRNSettings", "Def_num_alternatives", 1), 1);
    EXPECT_EQ(store->readBoolean("VRNSettings", "Show_No_Sponsor", false), false);
    EXPECT_EQ(store->readLong("Colors", "Color_1", 255), 255);
    // Color_9 is not in the file at all, which is the missing case beside Color_1's unconvertible
    // one.
    EXPECT_EQ(store->readLong("Colors", "Color_9", 7), 7);
    EXPECT_FALSE(store->text("VRNSettings", "Missing").has_value());
    // An unquoted comma makes a list in the file; it is still one text to us.
    EXPECT_EQ(store->readString("VRNSettings", "HtmlURL", ""), "a,b");
}

// QSettings opens its file, and its lock file beside it, by name: a named pipe at either would
// hold the program up for good. The store runs in a child that is ended, failing the test, should
// it wait.
TEST_F(QtSettingsStoreTest, ANamedPipeAtTheFileOrItsLockHoldsNothingUp) {
    struct Case {
        const char* pipe;   // beside the INI file's path
        bool fromTheStart;  // else the pipe comes while the program runs
    };
    // Four runs cover both places the pipe can be, each made either before the store opens or
    // after it has read the file.
    for (const Case& c :
         {Case{"", true}, Case{".lock", true}, Case{"", false}, Case{".lock", false}}) {
        SCOPED_TRACE(std::string("pipe at Vrn.ini") + c.pipe +
                     (c.fromTheStart ? " from the start" : " later"));
        // Clears what the previous case left, which may be a pipe.
        QFile::remove(iniPath());
        QFile::remove(iniPath() + ".lock");
        writeIni("[VRNSettings]\nPracticeWidth=2700\n");
        const QByteArray pipe = QFile::encodeName(iniPath() + c.pipe);
        const auto makePipe = [&] {
            // mkfifo fails on a name that exists, and the INI file always does here.
            QFile::remove(QString::fromLocal8Bit(pipe));
            return ::mkfifo(pipe.constData(), 0600) == 0;
        };
        if (c.fromTheStart) {
            ASSERT_TRUE(makePipe());
        }
        const std::optional<std::string> told = testing::InChild(
            [] { return true; },
            [&] {
                auto store = QtSettingsStore::forIniFile(iniPath());
                if (!c.fromTheStart && !makePipe()) {
                    return std::string("no pipe");
                }
                store->writeInteger("VRNSettings", "Def_PracticeFontSize", 10);
                // Both reads and the store's problem text are packed into one string, "font
                // width|problem", to come back from the child.
                return QStringLiteral("%1 %2|%3")
                    .arg(store->readInteger("VRNSettings", "Def_PracticeFontSize", 0))
                    .arg(store->readSingle("VRNSettings", "PracticeWidth", 0))
                    .arg(store->problem())
                    .toStdString();
            });
        // No value means the child did not answer, and that fails the test.
        ASSERT_TRUE(told.has_value());
        // The setting changed is kept for the run, and what was read before the pipe came stays.
        EXPECT_EQ(told->substr(0, told->find('|')), c.fromTheStart ? "10 0" : "10 2700");
        EXPECT_NE(told->find("is not a plain file"), std::string::npos) << *told;
        EXPECT_NE(told->find(pipe.toStdString()), std::string::npos) << *told;
    }
}

TEST(QtSettingsStore, TheUsersStoreIsTheFileQSettingsKeepsIt) {
    // The name-only constructor is expected to use the same user-scope native path as QSettings
    // itself.
    const QtSettingsStore store(QStringLiteral("VrnSettingsPathCheck"));
    EXPECT_EQ(store.path(), QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                      QStringLiteral("VrnSettingsPathCheck"))
                                .fileName());
}

TEST(MemorySettingsStore, KeepsSectionsApart) {
    MemorySettingsStore store;
    store.writeSingle("VRNSettings", "Key", 1.5f);
    store.setText("Colors", "Key", "other");
    EXPECT_EQ(store.text("VRNSettings", "Key"), QString("1.5"));
    EXPECT_EQ(store.text("Colors", "Key"), QString("other"));
    // The same key in two sections counts as two entries.
    EXPECT_EQ(store.size(), 2u);
}

}  // namespace
}  // namespace vrn
