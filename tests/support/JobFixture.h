#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Statements straight on the terminal's connection, for arranging and checking a test's
// database (a failed statement fails the test or is reported as a warning).
namespace TestSql {
QList<QVariantList> rows(const QString& sql);
// The first cell of the first row; empty for none or null.
QString value(const QString& sql);
// The first row, nulls as empty texts.
QStringList firstRow(const QString& sql);
void exec(const QString& sql);
} // namespace TestSql

// A running job of a test's own on 2024-03-11: a work order with one step, started, with
// its production result on machine I-01.
struct JobFixture {
    QString workOrder = QStringLiteral("20240311901001");
    QString step = QStringLiteral("20240311901001001");
    QString result = QStringLiteral("20240311901001");
    QString product = QStringLiteral("FG-1001");
    QString process = QStringLiteral("5000");
    QString flag = QStringLiteral("완");
    int orderQty = 200;
    int storedGood = 0;
    int storedBad = 0;
    QString workers = QStringLiteral("1");
    QString jisiDate = QStringLiteral("2024-03-10");  // instructed yesterday, started today
    QString startDate = QStringLiteral("2024-03-11");
    QString startTime = QStringLiteral("08:59");
};

void insertJob(const JobFixture& job);
