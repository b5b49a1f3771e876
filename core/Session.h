#pragma once

#include <QString>

// Who works at this terminal. The terminal starts without a login, so the user id stays
// empty; the statements that record a user (User_id columns) take it from here.
class Session {
public:
    static Session& current();

    const QString& userId() const { return m_userId; }
    void setUserId(const QString& userId) { m_userId = userId; }

private:
    Session() = default;
    QString m_userId;
};
