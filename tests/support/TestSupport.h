#pragma once

#include "core/Reporter.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <deque>

// Records every message box instead of showing it and answers with queued answers
// (Ok / Cancel by default). Installed for the lifetime of the object.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    void queueAnswer(Reporter::Answer answer) { m_answers.push_back(answer); }
    const QList<Reporter::Message>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    QList<Reporter::Message> m_shown;
    std::deque<Reporter::Answer> m_answers;
};

// A fresh data folder (conf.ini, .err logs) for one test, removed afterwards.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The terminal's shared connection on a fresh embedded database file in a temp data folder,
// with the configuration written and read as at start-up. Optionally with the demo plant.
class EmbeddedTestDb {
public:
    enum class Content { SchemaOnly, DemoPlant };
    explicit EmbeddedTestDb(Content content = Content::SchemaOnly);
    ~EmbeddedTestDb();
    bool ok() const { return m_ok; }
    QString databaseFile() const { return m_data.file(QStringLiteral("test.sqlite")); }
    QString dataDir() const { return m_data.path(); }

private:
    TempDataDir m_data;
    bool m_ok = false;
};

// Reads a whole file as UTF-8 text (empty when missing).
QString readTextFile(const QString& path);
