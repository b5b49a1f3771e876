#include "ui/MessageBox.h"

#include <QInputDialog>
#include <QMessageBox>

namespace MessageBox {

Reporter::Answer show(const Reporter::Message& m)
{
    QMessageBox box;
    box.setWindowTitle(m.title);
    box.setText(m.text);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (m.icon) {
    case Reporter::Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Reporter::Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Reporter::Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Reporter::Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Reporter::Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (m.buttons) {
    case Reporter::Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Reporter::Buttons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    case Reporter::Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    switch (box.exec()) {
    case QMessageBox::Retry: return Reporter::Answer::Retry;
    case QMessageBox::Cancel: return Reporter::Answer::Cancel;
    case QMessageBox::Yes: return Reporter::Answer::Yes;
    case QMessageBox::No: return Reporter::Answer::No;
    default: return Reporter::Answer::Ok;
    }
}

QString askText(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

void installOnPanel()
{
    Reporter::install(&show);
    Reporter::installTextInput(&askText);
}

} // namespace MessageBox
