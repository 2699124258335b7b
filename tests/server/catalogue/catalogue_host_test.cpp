// The example host, whose code the catalogue hosts' guide shows, run as a host runs it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace kt {
namespace {

using vrn::testing::RunProgram;
using vrn::testing::ScratchFolder;

// It makes the catalogue, changes it in a transaction of its own, and finds the changes and the
// catalogue's own ports with the guide's search conditions.
TEST(CatalogueHost, MakesAChangesAndSearchesANewCatalogue) {
    const ScratchFolder folder("vrn-catalogue-host");
    const auto run = RunProgram({KT_CATALOGUE_HOST, folder.file("new.db").string()}, true);
    EXPECT_TRUE(run.succeeded()) << run.output;
    EXPECT_EQ(run.output,
              "Variant: Variant A\n"
              "Variant: Variant B\n"
              "Consumer port: ICN-Consumer Port (2600), a specialization of ICN-Port\n"
              "Consumer port: ICN-Revoke Consumer Port (2700), a specialization of ICN-Consumer "
              "Port\n");
}

// A refusal of the library reaches the host as a kt::Error, which it prints.
TEST(CatalogueHost, PrintsTheRefusalOfAPathThatIsTaken) {
    const ScratchFolder folder("vrn-catalogue-host");
    const auto taken = folder.file("taken.db");
    std::ofstream(taken) << "not a catalogue";
    const auto run = RunProgram({KT_CATALOGUE_HOST, taken.string()}, true);
    EXPECT_EQ(run.ending.exitStatus, 1);
    EXPECT_EQ(run.output, "Error 14 (SQLite): Cannot create \"" + taken.string() +
                              "\": the file exists already.\n");
}

}  // namespace
}  // namespace kt
