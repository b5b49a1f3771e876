/*
 * Turns the lower layers' reporter messages into a modal message box, and their text prompts into
 * a modal input dialog. installOnPanel hands both functions to Reporter. show maps the message's
 * icon and button set onto the Qt ones, relabels whichever standard buttons the box has, runs the
 * box, and maps the pressed button back to a Reporter answer.
 */
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>

#include <utility>

namespace MessageBox {

namespace {

// Only buttons the box actually holds are relabelled: for a button outside the current set,
// box.button gives nullptr and the entry is skipped.
const std::pair<QMessageBox::StandardButton, QString> ButtonCaptions[] = {
    {QMessageBox::Ok, QStringLiteral("확인")},         {QMessageBox::Cancel, QStringLiteral("취소")},
    {QMessageBox::Yes, QStringLiteral("예")},          {QMessageBox::No, QStringLiteral("아니요")},
    {QMessageBox::Retry, QStringLiteral("다시 시도")},
};

} // namespace

Reporter::Answer show(const Reporter::Message& m)
{
    QMessageBox box;
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(m.title);
    box.setText(m.text);
    // Keeps the box above the full-screen screens that ScreenRegistry shows.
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
    // The worker reads Korean on every button, whatever translations the system has.
    for (const auto& [button, caption] : ButtonCaptions)
        if (QAbstractButton* b = box.button(button))
            b->setText(caption);
    // Any result not listed here, Ok included, becomes Answer::Ok.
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
    QInputDialog box;
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    box.setOkButtonText(QStringLiteral("확인"));
    box.setCancelButtonText(QStringLiteral("취소"));
    // Cancelling gives an empty string, so the caller cannot tell it from an accepted empty text.
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

void installOnPanel()
{
    Reporter::install(&show);
    Reporter::installTextInput(&askText);
}

} // namespace MessageBox
