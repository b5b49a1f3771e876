#include "core/Reporter.h"

#include "BuildConfig.h"

#include <QFile>
#include <QTextStream>

namespace {
Reporter::Handler g_handler;
Reporter::TextInput g_textInput;

Reporter::Answer showConsole(const Reporter::Message& m)
{
    QTextStream err(stderr);
    err << m.title << ": " << m.text << Qt::endl;
    return Reporter::defaultAnswer(m);
}

// Unattended runs (start-up tests driving the real program): with ROVEZ_MESSAGE_LOG set,
// every message is appended to that file as "title<TAB>text" (line breaks as \n) and
// answered with the box's default instead of waiting for a touch.
bool logUnattended(const Reporter::Message& m)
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

namespace Reporter {

Answer report(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    const Message m{text, title.isEmpty() ? QStringLiteral(ROVEZ_PRODUCT_NAME) : title, icon, buttons};
    if (logUnattended(m))
        return showConsole(m);
    if (g_handler)
        return g_handler(m);
    return showConsole(m);
}

void install(Handler handler)
{
    g_handler = std::move(handler);
}

QString askText(const QString& prompt, const QString& title, const QString& defaultText)
{
    if (!g_textInput || qEnvironmentVariableIsSet("ROVEZ_MESSAGE_LOG"))
        return defaultText;
    return g_textInput(prompt, title, defaultText);
}

void installTextInput(TextInput input)
{
    g_textInput = std::move(input);
}

Answer defaultAnswer(const Message& message)
{
    // Without a screen nobody can answer: a retry question is declined.
    switch (message.buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::RetryCancel: return Answer::Cancel;
    }
    return Answer::Ok;
}

} // namespace Reporter
