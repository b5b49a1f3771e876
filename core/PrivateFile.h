#pragma once

#include <QByteArray>
#include <QString>

// Files that may hold passwords, statements or plant data: readable by their owner only,
// never written through a symbolic link, and never left half-written.
namespace PrivateFile {

// Appends to `path`, creating it with mode 0600. A symbolic link at `path` is refused.
bool append(const QString& path, const QByteArray& bytes);

// Replaces `path` with `bytes` through a temporary file in the same folder and a rename:
// readers see the old file or the new one, never a part. A symbolic link at `path` is
// replaced by the file, its target left alone. The new file has mode 0600.
bool replace(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Makes an existing file owner-only (lock files created by others).
void restrictToOwner(const QString& path);

// One entry in the data folder's monthly error log, for failures that are logged without a
// message box (a template that could not be downloaded, tables added to a database).
void logError(const QString& location, const QString& text);

} // namespace PrivateFile
