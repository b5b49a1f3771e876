#pragma once

#include "db/DbError.h"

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
