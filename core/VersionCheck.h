#pragma once

#include <QString>

// The program's version check against the update server's version file.
namespace VersionCheck {

// The number a version text stands for: its leading numeric part (blanks skipped, an
// optional sign, digits with at most one decimal point), 0 when there is none.
// "1.10" gives 1.1, "1.0.0" gives 1, "<html>" gives 0.
double LeadingNumber(const QString& text);

// True when the updater must run: the local text is empty, or its number is smaller than
// the server's.
bool UpdateNeeded(const QString& localVersion, const QString& serverVersion);

// The first field of a text file: fields are separated by commas or line ends, surrounding
// blanks and quotes removed. False when the file cannot be read or holds no field.
bool ReadFirstField(const QString& file, QString* field);

} // namespace VersionCheck
