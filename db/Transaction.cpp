/*
 * Ties a transaction's begin, commit and rollback to one object's lifetime and runs a statement
 * list through it. m_active records that a transaction is open; commit() and rollback() clear it
 * first, so the destructor's rollback does nothing once either has run.
 */
#include "db/Transaction.h"

#include "db/Connection.h"

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    m_active = m_connection.beginTransaction(&m_error);
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    // m_active is already false, so the destructor would skip it: a failed commit is rolled back
    // here instead.
    if (m_connection.commitTransaction(&m_error))
        return true;
    m_connection.rollbackTransaction();
    return false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_connection.rollbackTransaction();
}

bool executeInTransaction(Connection& connection, const QStringList& statements, DbError* error)
{
    Transaction transaction(connection);
    if (!transaction.begun()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    for (const QString& statement : statements) {
        const QueryResult r = connection.execute(statement);
        if (!r.ok()) {
            if (error)
                *error = r.error;
            // Returning lets the destructor roll back the statements already run.
            return false;
        }
    }
    if (!transaction.commit()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    return true;
}
