/*
 * Tests that Transaction makes a group of writes all-or-nothing. The fixture opens a fresh
 * catalogue and adds a trigger that aborts any insert of an entity named "fail". It also records
 * the entity count before each test runs. The tests cover commit, rollback when an insert throws,
 * nesting where the inner part alone is undone, read mode refusing writes and key taking, and two
 * connections writing at once without sharing keys.
 */
#include "server/database/transaction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <stdexcept>
#include <thread>

#include "server/database/database.h"
#include "server/database/entity_insert.h"
#include "server/database/key_allocation.h"
#include "tests/server/database/catalogue_fixture.h"

namespace kt {
namespace {

using test::errorOf;

class TransactionTest : public test::CatalogueFixture {
protected:
    void SetUp() override {
        path_ = newCatalogue();
        database_ = Database::open(path_);
        // Stands for any failure met half-way through an operation.
        database_->execute(
            "CREATE TRIGGER injected_failure BEFORE INSERT ON Entity WHEN NEW.ent_name = 'fail' "
            "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
        // Counted after the trigger exists, because the new catalogue may already hold entities;
        // tests compare against this count, not zero.
        entitiesBefore_ = entityCount();
    }

    int entityCount() {
        return Field("n", *database_->scalar("SELECT COUNT(*) FROM Entity")).asLong();
    }
    bool has(const std::string& name) {
        return database_->scalar("SELECT 1 FROM Entity WHERE ent_name = ?", name).has_value();
    }
    void add(const std::string& name) {
        NewEntity entity;
        entity.name = name;
        insertEntity(*database_, entity);
    }
    // An operation that makes several rows, the way published operations do.
    void addAll(std::initializer_list<std::string> names) {
        // If an add throws, commit is never reached and the guard's destruction undoes the rows
        // already added in this loop.
        Transaction operation(*database_);
        for (const auto& name : names) {
            add(name);
        }
        operation.commit();
    }

    std::filesystem::path path_;
    std::unique_ptr<Database> database_;
    int entitiesBefore_ = 0;
};

TEST_F(TransactionTest, CommittedWorkStays) {
    addAll({"one", "two"});
    EXPECT_TRUE(has("one"));
    EXPECT_TRUE(has("two"));
    EXPECT_FALSE(database_->inTransaction());
}

TEST_F(TransactionTest, FailurePartWayLeavesTheDatabaseUnchanged) {
    // "fail" comes third, so "one" and "two" are inserted before the trigger aborts; the later
    // checks show both were undone.
    const Error error = errorOf([&] { addAll({"one", "two", "fail", "four"}); });
    EXPECT_NE(error.description().find("injected failure"), std::string::npos);
    EXPECT_EQ(entityCount(), entitiesBefore_);
    EXPECT_FALSE(has("one"));
    EXPECT_FALSE(database_->inTransaction());

    // Another connection sees nothing either.
    const auto other = Database::open(path_);
    // A separate connection confirms the rollback reached the file, not only this connection's
    // view.
    EXPECT_FALSE(other->scalar("SELECT 1 FROM Entity WHERE ent_name = 'one'").has_value());
}

TEST_F(TransactionTest, ANestedOperationFailsWholeInsideTheOuterOne) {
    Transaction outer(*database_);
    add("before");
    // The inner addAll throws and undoes "inner", yet the outer guard stays open, so "after" is
    // still written and committed with "before".
    EXPECT_THROW(addAll({"inner", "fail"}), Error);
    add("after");
    outer.commit();
    EXPECT_TRUE(has("before"));
    EXPECT_FALSE(has("inner"));
    EXPECT_TRUE(has("after"));
}

TEST_F(TransactionTest, AnUncommittedNestedGuardUndoesOnlyItsOwnPart) {
    {
        Transaction outer(*database_);
        add("kept");
        {
            Transaction inner(*database_);
            add("dropped");
        }
        outer.commit();
    }
    EXPECT_TRUE(has("kept"));
    EXPECT_FALSE(has("dropped"));
}

TEST_F(TransactionTest, ReadingOperationsMayNotWrite) {
    Transaction reading(*database_, Transaction::Mode::Read);
    // Under a Read transaction, opening a writing Transaction or taking a key throws
    // std::logic_error, while a further Read guard nests without trouble.
    EXPECT_THROW(Transaction{*database_}, std::logic_error);
    EXPECT_THROW(NextKey(*database_, KeyColumn::Entity), std::logic_error);
    Transaction nestedRead(*database_, Transaction::Mode::Read);
    nestedRead.commit();
    reading.commit();
}

TEST_F(TransactionTest, KeysAreTakenOnlyInsideAWritingTransaction) {
    EXPECT_THROW(NextKey(*database_, KeyColumn::Entity), std::logic_error);
    Transaction writing(*database_);
    // A Read guard nested inside a writing one does not stop key taking.
    Transaction nestedRead(*database_, Transaction::Mode::Read);
    EXPECT_NO_THROW(NextKey(*database_, KeyColumn::Entity));
}

// Each writer waits for the other's lock for as long as the other takes, however slow or busy
// the machine.
TEST_F(TransactionTest, KeysStayUniqueWhileTwoConnectionsWrite) {
    constexpr int kPerWriter = 100;
    constexpr std::chrono::minutes kWideBusyWait{10};
    // Each thread opens its own connection and stores any exception's text instead of letting it
    // escape, since an uncaught exception in a std::thread calls std::terminate.
    const auto write = [&](std::string& failure) {
        try {
            const auto connection = Database::open(path_, kWideBusyWait);
            for (int i = 0; i < kPerWriter; ++i) {
                Transaction operation(*connection);
                NewEntity entity;
                entity.name = "concurrent";
                insertEntity(*connection, entity);
                operation.commit();
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }
    };
    std::string firstFailure;
    std::string secondFailure;
    std::thread first(write, std::ref(firstFailure));
    std::thread second(write, std::ref(secondFailure));
    first.join();
    second.join();
    EXPECT_EQ(firstFailure, "");
    EXPECT_EQ(secondFailure, "");
    // Two writers of 100 each add 200 rows.
    EXPECT_EQ(entityCount(), entitiesBefore_ + 2 * kPerWriter);
    auto keys = database_->snapshot("SELECT ent_id FROM Entity ORDER BY ent_id");
    std::set<std::int32_t> distinct;
    for (; !keys.eof(); keys.moveNext()) {
        distinct.insert(keys["ent_id"].asLong());
    }
    // The set drops repeated ent_id values, so its size equals the row count only if every key is
    // distinct.
    EXPECT_EQ(static_cast<int>(distinct.size()), entitiesBefore_ + 2 * kPerWriter);
}

}  // namespace
}  // namespace kt
