#include "app/SingleInstance.h"

#include <QLockFile>

SingleInstance::SingleInstance(const QString& lockFile)
    : m_lock(std::make_unique<QLockFile>(lockFile))
{
    // Only a lock whose process is gone is stale, however long the terminal has run.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (m_lock->tryLock(0))
        return true;
    // A lock that cannot be written at all (a read-only folder) does not stop the terminal.
    return m_lock->error() != QLockFile::LockFailedError;
}
