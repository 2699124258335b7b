#pragma once

#include <string>

namespace kt {

class Database;

// Makes one operation take effect whole or not at all. The outermost guard begins a
// transaction, nested guards set a savepoint inside it; each commits with commit() and rolls
// back, when it ends uncommitted (an exception passing through), exactly what it covered.
//
// A Write guard takes the database's write lock at its start, so keys read as MAX + 1 stay
// unique while other processes write the same file; every statement inside it first checks
// that the catalogue's path still leads to the opened file (Database). A Read guard takes no
// lock; nothing nested inside it may write.
//
// A Transaction is a host's, around the calls it makes; the library's own work runs in
// LibraryTransactions. Where a failure of the system's ends a host's transaction whole, its
// refusal says that every change since that transaction began was undone (Database).
class Transaction {
public:
    enum class Mode { Write, Read };

    explicit Transaction(Database& database, Mode mode = Mode::Write)
        : Transaction(database, mode, false) {}
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

protected:
    Transaction(Database& database, Mode mode, bool library);

private:
    void rollback() noexcept;
    void end() noexcept;

    Database& database_;
    std::string savepoint_;  // empty for the outermost guard
    bool active_ = true;
};

// The transaction of the library's own work: one published operation, or a step of one.
class LibraryTransaction : public Transaction {
public:
    explicit LibraryTransaction(Database& database, Mode mode = Mode::Write)
        : Transaction(database, mode, true) {}
};

}  // namespace kt
