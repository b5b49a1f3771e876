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
