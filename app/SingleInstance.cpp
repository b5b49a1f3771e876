#include "app/SingleInstance.h"

#include "core/PrivateFile.h"

#include <QLockFile>

SingleInstance::SingleInstance(const QString& lockFile)
    : m_file(lockFile)
    , m_lock(std::make_unique<QLockFile>(lockFile))
{
    // Only a lock whose process is gone is stale, however long the terminal has run.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::acquire()
{
    if (m_lock->tryLock(0)) {
        PrivateFile::restrictToOwner(m_file);
        return Outcome::Acquired;
    }
    return m_lock->error() == QLockFile::LockFailedError ? Outcome::Running : Outcome::Unwritable;
}
