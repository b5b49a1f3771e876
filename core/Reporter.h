#pragma once

#include <QString>

#include <functional>

// How the lower layers (database helpers, download, terminal address) tell the worker about a
// failure without knowing about windows: they hand a message (text, title, icon, buttons) to
// the reporter and get the answer back. The terminal installs a reporter at start-up that
// shows the message box on the panel; tests install one that records the message and answers
// it, so no test ever blocks on a modal box. Without an installed reporter the message goes
// to standard error and is answered with its default.
namespace Reporter {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, RetryCancel, YesNo };
enum class Answer { Ok, Retry, Cancel, Yes, No };

struct Message {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

// An empty title means the default title, the product name.
Answer report(const QString& text, const QString& title = QString(), Icon icon = Icon::None,
              Buttons buttons = Buttons::Ok);

using Handler = std::function<Answer(const Message&)>;
// Replaces how messages are shown; an empty handler restores the console default.
void install(Handler handler);

// A line of text typed by the worker (a new file name, say): the prompt, a title and the text
// proposed. An empty text means the worker cancelled. Without an installed input, and in
// unattended runs, the proposed text is the answer.
QString askText(const QString& prompt, const QString& title, const QString& defaultText);
using TextInput = std::function<QString(const QString& prompt, const QString& title, const QString& defaultText)>;
void installTextInput(TextInput input);

// The answer a message gets when nobody can touch the panel: OK, No or Cancel.
Answer defaultAnswer(const Message& message);

} // namespace Reporter
