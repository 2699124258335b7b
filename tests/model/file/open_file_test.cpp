/*
 * Tests opening, saving, reading and closing document files through small file numbers. OpenFile
 * hands out the lowest number not in use and records the path, and Read, Save, ImportAlternatives
 * and CloseFile then work by that number. Each test works in the fixture's folder and checks what
 * a failure reports: the MatrixFileError's message and title. It also checks that the file on disk
 * and the folder's contents are left as they were.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "model/file/matrix_file_error.h"
#include "model/vrn_state.h"
#include "tests/model/file/file_fixture.h"
#include "tests/model/file/pipe_reader_release.h"
#include "tests/support/file_size_limit.h"

namespace vrn::testing {
namespace {

namespace fs = std::filesystem;

class OpenFileTest : public FileFixture {
protected:
    // The message of the MatrixFileError that `call` raises.
    template <class Call>
    std::string ErrorOf(Call call, std::string* title = nullptr) {
        // Only MatrixFileError is caught here; any other exception passes through ErrorOf to the
        // test.
        try {
            call();
        } catch (const MatrixFileError& error) {
            if (title != nullptr) {
                *title = error.title();
            }
            return error.what();
        }
        // The call returned normally: the test fails, and the empty message returned matches no
        // expected text.
        ADD_FAILURE() << "no error";
        return {};
    }
};

TEST_F(OpenFileTest, NumbersAreTheLowestFreeAndTheLastPathIsRemembered) {
    const auto document = NewDocument(1);
    const fs::path path = folder / "a.vrn";
    WriteBytes(path, ReadBytes(DataFile("fresh.vrn")));
    std::int16_t first = 0;
    std::int16_t second = 0;
    // 1 and 2 are the lowest free numbers; b.vrn need not exist to be opened for output.
    document->OpenFile(path.string(), first, "Input");
    document->OpenFile((folder / "b.vrn").string(), second, "Output");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // The path of the last file opened, whatever it was opened for.
    EXPECT_EQ(document->Open_File_Path, (folder / "b.vrn").string());

    std::int16_t other = 0;
    document->OpenFile("anything", other, "Append");  // opens nothing, gives the next number
    EXPECT_EQ(other, 3);
    // A mode that opens nothing leaves the remembered path alone.
    EXPECT_EQ(document->Open_File_Path, (folder / "b.vrn").string());

    document->CloseFile(first);
    // Closing any file, here the first rather than the last opened, sets the path to "Closed".
    EXPECT_EQ(document->Open_File_Path, "Closed");
    std::int16_t again = 0;
    document->OpenFile(path.string(), again, "Input");
    // Number 1, freed by CloseFile, comes before any higher number.
    EXPECT_EQ(again, 1);
    document->CloseFile(again);
    document->CloseFile(second);
    document->CloseFile(42);                     // not open: nothing happens
    EXPECT_FALSE(fs::exists(folder / "b.vrn"));  // opening for output writes nothing
}

TEST_F(OpenFileTest, SaveWritesTheFileThroughATemporaryAndClearsJustLocked) {
    const auto document = NewDocument(1, true);
    document->justlocked = true;
    const fs::path path = folder / "fresh.vrn";
    WriteBytes(path, "an older file");
    // Afterwards the older bytes are gone, and the folder holds fresh.vrn alone, so nothing
    // written on the way is left behind.
    SaveTo(*document, path);
    EXPECT_EQ(ReadBytes(path), ReadBytes(DataFile("fresh.vrn")));
    // A save that completes clears justlocked; the failing save below leaves it set.
    EXPECT_FALSE(document->justlocked);
    EXPECT_EQ(FolderContents(), std::vector<fs::path>{"fresh.vrn"});
}

TEST_F(OpenFileTest, AFailedSaveLeavesTheOldFileAndReportsIt) {
    const auto document = RichDocument();
    document->justlocked = true;
    const fs::path path = folder / "kept.vrn";
    WriteBytes(path, "the old file");

    std::int16_t file = 0;
    document->OpenFile(path.string(), file, "Output");
    std::string title;
    std::string error;
    {
        // The file system refuses anything beyond 4 KB, as a full disk would.
        const testing::FileSizeLimit full(4096);
        // The write fails with EFBIG only if RichDocument's saved form is larger than 4096 bytes.
        error = ErrorOf([&] { document->Save(file, false); }, &title);
    }
    // The limit ended with the block above, so the close is not held to it.
    document->CloseFile(file);

    // rfind at position 0 returns 0 only when the message starts with this text.
    EXPECT_EQ(error.rfind("Saving '" + path.string() + "' failed: ", 0), 0u) << error;
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;  // the reason
    EXPECT_NE(error.find("The file on disk was not changed."), std::string::npos) << error;
    EXPECT_EQ(title, "Can't perform save");
    EXPECT_EQ(ReadBytes(path), "the old file");
    EXPECT_EQ(FolderContents(), std::vector<fs::path>{"kept.vrn"});
    // The save did not complete, so justlocked keeps the value set before it.
    EXPECT_TRUE(document->justlocked);
}

TEST_F(OpenFileTest, FilesThatCannotBeOpenedAreReported) {
    const auto document = NewDocument(1);
    std::int16_t file = 0;
    std::string title;
    const fs::path pipe = folder / "pipe.vrn";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const PipeReaderRelease release(pipe);  // a read that waited on it is let go, and seen
    const std::pair<fs::path, std::string> unreadable[] = {
        {folder / "missing.vrn", "No such file or directory"},
        {folder, "it is a folder, not a plain file"},
        {pipe, "it is a named pipe, not a plain file"},
    };
    for (const auto& [path, why] : unreadable) {
        EXPECT_EQ(ErrorOf([&] { document->OpenFile(path.string(), file, "Input"); }, &title),
                  "The file '" + path.string() + "' cannot be read: " + why + ".");
        EXPECT_EQ(title, "Can't perform load");
    }
    // A count of zero means the pipe was refused without OpenFile opening it for reading.
    EXPECT_EQ(release.readersSeen(), 0) << "the pipe was opened";
    const fs::path nowhere = folder / "no folder" / "new.vrn";
    // The folder does not exist, unlike b.vrn's above, so opening for output fails at once; only
    // part of the message is checked.
    EXPECT_NE(ErrorOf([&] { document->OpenFile(nowhere.string(), file, "Output"); }, &title)
                  .find("cannot be saved"),
              std::string::npos);
    EXPECT_EQ(title, "Can't perform save");
}

TEST_F(OpenFileTest, ReadingAndImportingGoThroughFileNumbers) {
    const auto source = NewDocument(2, true);
    const fs::path path = folder / "source.vrn";
    SaveTo(*source, path);

    const auto document = EmptyDocument();
    std::int16_t file = 0;
    document->OpenFile(path.string(), file, "Input");
    bool directions = true;
    // directions starts true so that Read setting it false can be seen.
    document->Read(file, &window, directions, context());
    document->CloseFile(file);
    EXPECT_EQ(document->Alt_count, 2);
    EXPECT_FALSE(directions);

    document->OpenFile(path.string(), file, "Input");
    // The file is opened again after the close. Its 2 alternatives are added to the 2 already
    // read, giving 4.
    document->ImportAlternatives(file);
    document->CloseFile(file);
    EXPECT_EQ(document->Alt_count, 4);
}

TEST_F(OpenFileTest, AFileNumberMustBeOpenForWhatItIsUsedFor) {
    const auto document = NewDocument(1);
    const fs::path path = folder / "out.vrn";
    std::int16_t output = 0;
    document->OpenFile(path.string(), output, "Output");
    bool directions = false;
    std::string title;
    EXPECT_EQ(ErrorOf([&] { document->Read(output, &window, directions, context()); }, &title),
              "Reading failed: file number 1 is not open for reading: Bad file descriptor.");
    EXPECT_EQ(title, "Can't perform load");
    // Number 7 was never opened.
    EXPECT_EQ(ErrorOf([&] { document->Save(7, false); }, &title),
              "Saving failed: file number 7 is not open for writing: Bad file descriptor.");
    EXPECT_EQ(title, "Can't perform save");
    EXPECT_NE(ErrorOf([&] { document->ImportAlternatives(output); }, &title), "");
    // Unlike the other titles, this one ends with a period.
    EXPECT_EQ(title, "Can't perform import.");
}

}  // namespace
}  // namespace vrn::testing
