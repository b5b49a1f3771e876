#pragma once

#include <QString>

// A database or runtime error as the helpers report it: a number and a description.
// Number 0 means no error.
struct DbError {
    int number = 0;
    QString description;

    bool isError() const { return number != 0 || !description.isEmpty(); }
};
