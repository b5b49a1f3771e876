#pragma once

#include <QString>

#include <functional>

// The system message box of the terminal (title, text, icon, buttons). Database helpers and
// screens show their errors through it. Tests install a handler that records the message
// and gives the answer, so no test ever blocks on a modal box.
namespace MessageBox {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, RetryCancel, YesNo };
enum class Answer { Ok, Retry, Cancel, Yes, No };

struct Shown {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

// An empty title means the default title, the product name.
Answer show(const QString& text, const QString& title = QString(), Icon icon = Icon::None,
            Buttons buttons = Buttons::Ok);

using Handler = std::function<Answer(const Shown&)>;
// Replaces how messages are shown; an empty handler restores the default (a QMessageBox
// under a widget application, standard error otherwise).
void setHandler(Handler handler);

} // namespace MessageBox
