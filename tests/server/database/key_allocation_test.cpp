/*
 * Tests key allocation in the catalogue tables. NextKey gives one more than the largest key in a
 * column, counting deleted rows, and zero for an empty table. insertEntity takes that same key
 * inside its own INSERT. Each test starts from a new file that holds only the catalogue schema, so
 * every key follows from the rows the test inserts itself. The last test moves to the shared
 * allocators, which read the catalogue opened through KTDB instead.
 */
#include "server/database/key_allocation.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/catalogue/ktdb.h"
#include "server/database/catalogue_schema.h"
#include "server/database/database.h"
#include "server/database/entity_insert.h"
#include "server/database/field.h"
#include "server/database/transaction.h"
#include "tests/server/database/catalogue_fixture.h"

namespace kt {
namespace {

using test::errorOf;

class KeyAllocation : public test::CatalogueFixture {
protected:
    void SetUp() override {
        database_ = Database::create(directory_.file("empty.db"));
        createCatalogueSchema(*database_);
    }

    // Each key is taken inside a Transaction that ends when this returns, so nothing a call does
    // carries into the next one.
    std::int32_t next(KeyColumn column) {
        Transaction writing(*database_);
        return NextKey(*database_, column);
    }

    std::unique_ptr<Database> database_;
};

TEST_F(KeyAllocation, AnEmptyTableGivesKeyZero) {
    for (const auto column :
         {KeyColumn::Entity, KeyColumn::Slot, KeyColumn::Specialization, KeyColumn::Relation,
          KeyColumn::Attribute, KeyColumn::RelationAttribute}) {
        EXPECT_EQ(next(column), 0) << static_cast<int>(column);
    }
}

TEST_F(KeyAllocation, TheNextKeyIsTheMaximumPlusOneDeletedRowsIncluded) {
    // Keys are inserted out of order, and the largest, 9, is marked deleted: 9 still counts, so
    // the next key is 10, not 6.
    for (const int key : {0, 9, 5}) {
        database_->execute("INSERT INTO Entity (ent_id, ent_deleted) VALUES (?, ?)", key, key == 9);
    }
    EXPECT_EQ(next(KeyColumn::Entity), 10);
    // Taking a key writes nothing: it is taken again until a row uses it.
    EXPECT_EQ(next(KeyColumn::Entity), 10);
}

// The relation row leaves its slot column without a value, so slots count from zero, while
// relation keys continue from 0 to 1.
TEST_F(KeyAllocation, SlotsWithoutNumberCountFromZero) {
    database_->execute("INSERT INTO Relation (rel_id) VALUES (0)");
    EXPECT_EQ(next(KeyColumn::Slot), 0);
    EXPECT_EQ(next(KeyColumn::Relation), 1);
}

// 2147483647 is the largest 32-bit signed value, so one more cannot be held, and the allocation
// fails with the description "Overflow".
TEST_F(KeyAllocation, TheLastLongKeyCannotBeFollowed) {
    database_->execute("INSERT INTO Specialization (spec_id) VALUES (2147483647)");
    EXPECT_EQ(errorOf([&] { next(KeyColumn::Specialization); }).description(), "Overflow");
}

// An entity's insert takes its key in the INSERT itself, the one NextKey gives in the same
// state, and ends a generated PIF ID with it; past the largest long it inserts nothing.
TEST_F(KeyAllocation, AnEntityInsertTakesTheKeyThatNextKeyGives) {
    struct Case {
        std::string label;
        std::vector<std::int64_t> keys;  // rows already there; odd keys deleted
        std::optional<std::string> pifId;
    };
    // For rows 0, 9 and 4, the next key is 10. In the last case NextKey refuses, and insertEntity
    // must refuse with the same description.
    const Case cases[] = {
        {"an empty table", {}, std::nullopt},
        {"deleted rows counting", {0, 9, 4}, std::nullopt},
        {"a PIF ID of its own", {0, 9, 4}, "PIF-7"},
        {"only keys below zero", {-4}, std::nullopt},
        {"the largest long", {4, 2147483647}, std::nullopt},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.label);
        Transaction writing(*database_);
        database_->execute("DELETE FROM Entity");
        for (const std::int64_t key : current.keys) {
            database_->execute("INSERT INTO Entity (ent_id, ent_deleted) VALUES (?, ?)", key,
                               key % 2 != 0);
        }
        NewEntity entity;
        entity.name = "New";
        entity.pifId = current.pifId;
        std::optional<std::int32_t> expected;
        // The expected value stays empty when NextKey throws, and the refusal text is kept for
        // comparing with the insert's own.
        const std::string refusal = [&] {
            try {
                expected = NextKey(*database_, KeyColumn::Entity);
                return std::string();
            } catch (const Error& error) {
                return error.description();
            }
        }();
        if (!expected) {
            EXPECT_EQ(errorOf([&] { insertEntity(*database_, entity); }).description(), refusal);
            EXPECT_FALSE(database_->scalar("SELECT 1 FROM Entity WHERE ent_name = 'New'"));
            continue;
        }
        const std::int32_t key = insertEntity(*database_, entity);
        EXPECT_EQ(key, *expected);
        EXPECT_EQ(
            Field("id", *database_->scalar("SELECT ent_unique_id FROM Entity WHERE ent_id = ? "
                                           "AND ent_name = 'New'",
                                           key))
                .asText(),
            current.pifId.value_or(entity.stamp.pifId(key)));
    }
    // No Transaction is open here, since each one ended with its loop pass, and an entity left at
    // its defaults throws std::logic_error.
    EXPECT_THROW(insertEntity(*database_, NewEntity()), std::logic_error);
}

// Here the keys come from the rows the new catalogue already holds, not from the empty fixture
// file.
TEST_F(KeyAllocation, TheSharedAllocatorsUseTheOpenCatalogue) {
    KTDB().OpenDB(newCatalogue().string());
    Transaction writing(global_db().database());
    EXPECT_EQ(NewEntityID(), 29);
    EXPECT_EQ(NewSpecID(), 30);
    EXPECT_EQ(NewRelationID(), 3);
    // The fixed relations hold slot -1; real slots start at 1.
    EXPECT_EQ(NewSlotID(), 1);
    EXPECT_EQ(NewAttributeID(), 64);
    EXPECT_EQ(NewRelAttributeID(), 0);
}

}  // namespace
}  // namespace kt
