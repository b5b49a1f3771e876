#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Only one terminal runs on a data folder: the first copy holds a lock file there for its
// whole life. A lock left by a copy that died is taken over.
class SingleInstance {
public:
    enum class Outcome {
        Acquired,    // this copy holds the lock (a file readable by its owner only)
        Running,     // another running copy holds it
        Unwritable,  // the lock cannot be written: the data folder takes no files
    };
    explicit SingleInstance(const QString& lockFile);
    ~SingleInstance();
    Outcome acquire();

private:
    QString m_file;
    std::unique_ptr<QLockFile> m_lock;
};
