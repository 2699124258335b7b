/*
 * Each test builds a new database in its own scratch folder holding the table Thing, with a
 * primary key id, a text name and one row, then drives the schema helpers against it. The tests
 * cover the case-blind probes for tables, columns and indexes, the defaults that added columns
 * give old and new rows, renames and drops, unique indexes, and the refusal of names that are not
 * plain identifiers, which must leave the table as it was.
 */
#include "server/database/schema_operations.h"

#include <gtest/gtest.h>

#include "server/database/database.h"
#include "server/database/errors.h"
#include "tests/support/scratch_folder.h"

namespace kt {
namespace {

class SchemaOperations : public ::testing::Test {
protected:
    void SetUp() override {
        database_ = Database::create(directory_.file("schema.db"));
        // The fourth field marks id as the primary key, which the check of info[0].primaryKey
        // relies on.
        const ColumnDefinition columns[] = {{"id", ColumnType::Long, {}, true},
                                            {"name", ColumnType::Text}};
        schema::createTable(*database_, "Thing", columns);
        // A row that exists before any column is added, so the defaults must fill old rows as well
        // as new ones; its name 'old' is also what the unique index test collides with.
        database_->execute("INSERT INTO Thing (id, name) VALUES (1, 'old')");
    }

    // Assumes the query returns a row.
    Value valueOf(std::string_view sql) { return *database_->scalar(sql); }

    vrn::testing::ScratchFolder directory_;
    std::unique_ptr<Database> database_;
};

TEST_F(SchemaOperations, ProbesIgnoreCase) {
    EXPECT_TRUE(schema::hasTable(*database_, "thing"));
    EXPECT_FALSE(schema::hasTable(*database_, "Other"));
    EXPECT_TRUE(schema::hasColumn(*database_, "Thing", "NAME"));
    EXPECT_FALSE(schema::hasColumn(*database_, "Thing", "size"));
    EXPECT_FALSE(schema::hasColumn(*database_, "Other", "name"));
}

TEST_F(SchemaOperations, AddedColumnsCarryTheirDefaults) {
    schema::addColumn(*database_, "Thing", {"slot", ColumnType::Long, Value(std::int64_t{-1})});
    // The apostrophe in the default must survive being written into the column's definition.
    schema::addColumn(*database_, "Thing", {"label", ColumnType::Text, Value("it's")});
    schema::addColumn(*database_, "Thing", {"flag", ColumnType::Boolean});
    database_->execute("INSERT INTO Thing (id) VALUES (2)");
    auto rows = database_->snapshot("SELECT slot, label, flag FROM Thing ORDER BY id");
    // Covers row 1, which existed before the columns were added, and row 2, inserted naming only
    // id; a Boolean column given no default reads false.
    for (; !rows.eof(); rows.moveNext()) {
        EXPECT_EQ(rows["slot"].asLong(), -1);
        EXPECT_EQ(rows["label"].asText(), "it's");
        EXPECT_FALSE(rows["flag"].asBoolean());
    }
    // The Boolean column is NOT NULL, as info[4].notNull confirms below.
    EXPECT_THROW(database_->execute("UPDATE Thing SET flag = NULL"), DatabaseError);

    const auto info = schema::columns(*database_, "Thing");
    // Five columns in the order they were made: id, name, slot, label, flag; a Boolean is declared
    // as INTEGER.
    ASSERT_EQ(info.size(), 5u);
    EXPECT_EQ(info[2].name, "slot");
    EXPECT_EQ(info[2].declaredType, "INTEGER");
    EXPECT_EQ(info[2].defaultValue, "-1");
    EXPECT_EQ(info[4].declaredType, "INTEGER");
    EXPECT_TRUE(info[4].notNull);
    EXPECT_TRUE(info[0].primaryKey);
}

TEST_F(SchemaOperations, RenameAndDrop) {
    schema::renameColumn(*database_, "Thing", "name", "title");
    schema::renameTable(*database_, "Thing", "Item");
    // The row survives both renames under its new names.
    EXPECT_EQ(std::get<std::string>(valueOf("SELECT title FROM Item")), "old");
    schema::addColumn(*database_, "Item", {"extra", ColumnType::Memo});
    schema::dropColumn(*database_, "Item", "extra");
    EXPECT_FALSE(schema::hasColumn(*database_, "Item", "extra"));
    schema::dropTable(*database_, "Item");
    EXPECT_FALSE(schema::hasTable(*database_, "Item"));
}

TEST_F(SchemaOperations, IndexesCanBeUnique) {
    const std::string columns[] = {"name"};
    schema::createIndex(*database_, "Thing_name", "Thing", columns, true);
    EXPECT_TRUE(schema::hasIndex(*database_, "thing_NAME"));
    // 'OLD' collides with the existing 'old', so the unique index compares names without regard to
    // case.
    EXPECT_THROW(database_->execute("INSERT INTO Thing (id, name) VALUES (2, 'OLD')"),
                 DatabaseError);
    schema::dropIndex(*database_, "Thing_name");
    EXPECT_FALSE(schema::hasIndex(*database_, "Thing_name"));
}

TEST_F(SchemaOperations, NamesThatAreNotPlainIdentifiersAreRefused) {
    for (const std::string name : {"Thing; DROP TABLE Thing", "", "9lives", "a\"b", "a b"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(schema::addColumn(*database_, "Thing", {name, ColumnType::Long}),
                     DatabaseError);
        EXPECT_THROW(schema::renameTable(*database_, "Thing", name), DatabaseError);
    }
    EXPECT_TRUE(schema::hasTable(*database_, "Thing"));
    // Still two columns: none of the refused names added one.
    EXPECT_EQ(schema::columns(*database_, "Thing").size(), 2u);
}

}  // namespace
}  // namespace kt
