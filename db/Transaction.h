#pragma once

#include "db/DbError.h"

#include <QStringList>

class Connection;

// The one way the terminal opens a transaction: begun by the constructor, rolled back by
// the destructor unless commit() succeeded. Copying is not allowed.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool begun() const { return m_active; }
    const DbError& error() const { return m_error; }

    bool commit();
    void rollback();

private:
    Connection& m_connection;
    DbError m_error;
    bool m_active = false;
};

// Runs the statements in order in one transaction, without reporting: the first failure
// rolls everything back and is handed to the caller. For setting up a database (schema,
// demo plant); the terminal's own batches go through DbExecuteBatch, which reports.
bool executeInTransaction(Connection& connection, const QStringList& statements, DbError* error);
