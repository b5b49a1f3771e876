#pragma once

#include <QString>

// A database or runtime error as the helpers report it: a number and a description.
// Number 0 means no error.
struct DbError {
    int number = 0;
    QString description;

    // The number a lost link to the database is reported with (ADO's number for a failed
    // connection); the grid fill reopens the connection on it.
    static constexpr int LostConnection = -2147467259;

    bool isError() const { return number != 0 || !description.isEmpty(); }
    bool isLostConnection() const { return number == LostConnection; }
};
