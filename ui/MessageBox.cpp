#include "ui/MessageBox.h"

#include "BuildConfig.h"

#include <QApplication>
#include <QFile>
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
// Unattended runs (start-up tests driving the real program): with ROVEZ_MESSAGE_LOG set,
// every message is appended to that file as "title<TAB>text" (line breaks as \n) and
// answered with the box's default instead of waiting for a touch.
bool logUnattended(const MessageBox::Shown& m)
{
    const QString path = qEnvironmentVariable("ROVEZ_MESSAGE_LOG");
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QString text = m.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        f.write((m.title + QLatin1Char('\t') + text + QLatin1Char('\n')).toUtf8());
    }
    return true;
}

} // namespace

namespace MessageBox {

Answer show(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    Shown m{text, title.isEmpty() ? QStringLiteral(ROVEZ_PRODUCT_NAME) : title, icon, buttons};
    if (g_handler)
        return g_handler(m);
    if (logUnattended(m))
        return showConsole(m);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return showWidget(m);
    return showConsole(m);
}

void setHandler(Handler handler)
{
    g_handler = std::move(handler);
}

} // namespace MessageBox
