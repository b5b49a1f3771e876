#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Only one terminal runs on a data folder: the first copy holds a lock file there for its
// whole life. A lock left by a copy that died is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockFile);
    ~SingleInstance();
    // True when this copy holds the lock; false when another running copy holds it.
    bool acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};
