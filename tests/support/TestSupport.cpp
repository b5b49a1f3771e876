/*
 * Test fixtures that stand in for the terminal's user and surroundings. MessageRecorder swaps in a
 * Reporter handler that records every message and answers from a queue. TempDataDir points
 * AppPaths at a temporary folder for its lifetime. EmbeddedTestDb builds on TempDataDir and opens
 * the shared connection on an embedded file, the way start-up does.
 */
#include "support/TestSupport.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "db/Db.h"
#include "db/DemoPlant.h"

#include <QFile>

MessageRecorder::MessageRecorder()
{
    // Answers are used first in, first out. Once the queue is empty, Ok buttons get Ok, YesNo gets
    // No, and anything else gets Cancel.
    Reporter::install([this](const Reporter::Message& m) {
        m_shown << m;
        if (!m_answers.empty()) {
            const auto a = m_answers.front();
            m_answers.pop_front();
            return a;
        }
        return m.buttons == Reporter::Buttons::Ok ? Reporter::Answer::Ok
             : m.buttons == Reporter::Buttons::YesNo ? Reporter::Answer::No
                                                       : Reporter::Answer::Cancel;
    });
}

MessageRecorder::~MessageRecorder()
{
    // Removes the handler, because the installed lambda captures this.
    Reporter::install({});
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto& m : m_shown)
        out << m.text;
    return out;
}

TempDataDir::TempDataDir()
{
    AppPaths::setDataDir(m_dir.path());
}

TempDataDir::~TempDataDir()
{
    AppPaths::setDataDir(QString());
}

EmbeddedTestDb::EmbeddedTestDb(Content content)
{
    // If the demo plant cannot be built, nothing is configured and ok() stays false.
    if (content == Content::DemoPlant) {
        DbError error;
        if (!DemoPlant::ensure(databaseFile(), QStringLiteral("127.0.0.1"), &error))
            return;
    }
    UseEmbeddedDatabase(databaseFile());
    WriteConfigDefaults();
    ReadConfig();
    m_ok = DbConnect();
}

EmbeddedTestDb::~EmbeddedTestDb()
{
    // The shared connection is released first; the engine is then set back to SQL Server for the
    // tests that follow.
    DbConnection().release();
    UseSqlServer();
}

QString readTextFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}
