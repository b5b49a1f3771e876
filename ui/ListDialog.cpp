#include "ui/ListDialog.h"

#include "ui/ColumnFitter.h"
#include "ui/TouchLook.h"
#include "ui/clsSpread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

ListDialog::ListDialog(const QString& name, const QString& heading, const QString& saveCaption, QWidget* parent)
    : QDialog(parent)
{
    TouchLook::frameDialog(this, name);
    resize(820, 660);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(20, 16, 20, 20);
    page->setSpacing(10);

    auto* title = TouchLook::heading(this, QStringLiteral("Label3"), heading, 24, 56);
    page->addWidget(title);

    m_fields = new QVBoxLayout;
    m_fields->setSpacing(8);
    page->addLayout(m_fields);

    m_ss = new QTableView(this);
    m_ss->setObjectName(QStringLiteral("ss"));
    page->addWidget(m_ss, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    m_save = TouchLook::button(this, QStringLiteral("cmdSave"), saveCaption, TouchLook::dialogButton(TouchLook::ConfirmBlue, 22));
    m_close = TouchLook::button(this, QStringLiteral("Command14"), QStringLiteral("닫기"),
                                TouchLook::dialogButton(TouchLook::CancelPink, 22));
    // Enter belongs to the dialog's own fields (a scanner ends every barcode with it), never
    // to a default button.
    for (QPushButton* b : {m_save, m_close}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    page->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    m_spread = new clsSpread(this);
    m_spread->Spr(m_ss);
}

void ListDialog::setColumns(const SpreadColumnTable& columns, int rowHeight, int fontSize, bool wholeRows)
{
    m_spread->SetInit(0, int(columns.size()), rowHeight, wholeRows ? 2 : 0, fontSize, true, true, false,
                      QStringLiteral("1"), true);
    m_spread->SetColumns(columns);
    // The shown columns in their proportions across the list's width, none cut off.
    if (!m_fitter)
        m_fitter = new ColumnFitter(m_ss);
    m_fitter->capture();
}

void ListDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The list's row headers take their width while the window is being shown, and the list
    // narrows without telling: the columns are fitted again once the window stands.
    if (m_fitter)
        QTimer::singleShot(0, m_fitter, &ColumnFitter::fit);
}

QLabel* ListDialog::addHiddenField(const QString& name, const QString& text)
{
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->hide();
    return l;
}

long ListDialog::fill(const QString& statement)
{
    return m_spread->SetbindRS(statement, objectName());
}
