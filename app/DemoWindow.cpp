/*
 * Builds a plain status page: a large title, a status label and a quit button that closes the
 * widget. refresh reports which database is in use and the count it reads.
 */
#include "app/DemoWindow.h"

#include "db/Db.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DemoWindow::DemoWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DemoWindow"));
    setWindowTitle(QStringLiteral("ROVEZ_TALO"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("생산정보화 시스템"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSize(28);
    big.setBold(true);
    title->setFont(big);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    QFont mid = m_status->font();
    mid.setPointSize(20);
    m_status->setFont(mid);
    auto* quit = new QPushButton(QStringLiteral("종료"), this);
    quit->setObjectName(QStringLiteral("btnExit"));
    quit->setMinimumSize(200, 80);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(m_status);
    layout->addStretch();
    layout->addWidget(quit, 0, Qt::AlignCenter);
    // The label is filled once at construction; a later count needs another refresh() call.
    refresh();
}

void DemoWindow::refresh()
{
    const QString where = UsingEmbeddedDatabase() ? QStringLiteral("내장 데이터베이스") : QStringLiteral("SQL Server");
    // The count comes back as a QVariant and is shown with toString(), so the label prints
    // whatever DbGetValue returns; the object name "DemoWindow" is passed along as the last
    // argument.
    const QVariant open = DbGetValue(
        QStringLiteral("select count(*) from B_JAKUPJISI_MASTER where isnull(end_yn,'') <> '3'"), DbConnection(),
        objectName());
    m_status->setText(where + QStringLiteral("에 연결되었습니다.\n미완료 작업지시: ") + open.toString()
                      + QStringLiteral("건"));
}
