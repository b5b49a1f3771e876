#include "ui/MessageBox.h"

#include "BuildConfig.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

namespace {
MessageBox::Handler g_handler;

MessageBox::Answer showWidget(const MessageBox::Shown& m)
{
    QMessageBox box;
    box.setWindowTitle(m.title);
    box.setText(m.text);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (m.icon) {
    case MessageBox::Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageBox::Icon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageBox::Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageBox::Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MessageBox::Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (m.buttons) {
    case MessageBox::Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageBox::Buttons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    case MessageBox::Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    switch (box.exec()) {
    case QMessageBox::Retry: return MessageBox::Answer::Retry;
    case QMessageBox::Cancel: return MessageBox::Answer::Cancel;
    case QMessageBox::Yes: return MessageBox::Answer::Yes;
    case QMessageBox::No: return MessageBox::Answer::No;
    default: return MessageBox::Answer::Ok;
    }
}

MessageBox::Answer showConsole(const MessageBox::Shown& m)
{
    QTextStream err(stderr);
    err << m.title << ": " << m.text << Qt::endl;
    // Without a screen nobody can answer: a retry question is declined.
    return m.buttons == MessageBox::Buttons::Ok ? MessageBox::Answer::Ok
         : m.buttons == MessageBox::Buttons::YesNo ? MessageBox::Answer::No
                                                   : MessageBox::Answer::Cancel;
}
} // namespace

namespace MessageBox {

Answer show(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    Shown m{text, title.isEmpty() ? QStringLiteral(ROVEZ_PRODUCT_NAME) : title, icon, buttons};
    if (g_handler)
        return g_handler(m);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return showWidget(m);
    return showConsole(m);
}

void setHandler(Handler handler)
{
    g_handler = std::move(handler);
}

} // namespace MessageBox
