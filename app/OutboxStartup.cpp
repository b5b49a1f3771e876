/*
 * Keeps the process's one outbox in a file-local pointer. startOutbox builds, opens, probes and
 * starts it, then registers it with Outbox::setCurrent; stopOutbox undoes this in reverse order.
 */
#include "app/OutboxStartup.h"

#include "core/PrivateFile.h"
#include "db/Db.h"
#include "db/Outbox.h"
#include "net/LocalAddress.h"

#include <memory>

namespace {
std::unique_ptr<Outbox> g_outbox;
}

void startOutbox()
{
    // A second call, or any call on the embedded database, does nothing, so at most one outbox
    // exists.
    if (g_outbox || UsingEmbeddedDatabase())
        return;
    Outbox::Settings settings;
    settings.file = Outbox::defaultFile();
    settings.archive = Outbox::defaultArchive();
    settings.terminal = TerminalAddress();
    settings.server = CurrentConnectionSettings();
    auto outbox = std::make_unique<Outbox>(settings);
    QString error;
    if (!outbox->open(&error)) {
        // Into the monthly error log only: nothing the worker could act on at start-up.
        PrivateFile::logError(QStringLiteral("startOutbox"),
                              QStringLiteral("미전송 보관 파일을 열지 못해 보관 없이 시작합니다: ") + settings.file + QStringLiteral(" (")
                                  + error + QLatin1Char(')'));
        return;
    }
    outbox->probe(DbConnection());
    outbox->startSending();
    // Ownership moves to g_outbox only after open succeeded; on a failed open the local pointer
    // destroys the object at the return.
    g_outbox = std::move(outbox);
    Outbox::setCurrent(g_outbox.get());
}

void stopOutbox()
{
    if (!g_outbox)
        return;
    // The registered pointer is withdrawn before sending stops and the object is destroyed, so it
    // never names a deleted outbox.
    Outbox::setCurrent(nullptr);
    g_outbox->stopSending();
    g_outbox.reset();
}
