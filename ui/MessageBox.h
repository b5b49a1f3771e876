#pragma once

#include "core/Reporter.h"

// The reporter of the panel: every message of the lower layers and the screens appears as
// the system message box (title, text, icon, buttons), on top of the screens. Its buttons
// read "확인", "취소", "예", "아니요", "다시 시도"; the input box's "확인" and "취소".
namespace MessageBox {

Reporter::Answer show(const Reporter::Message& message);
// The input box of the panel: the typed text, empty when cancelled.
QString askText(const QString& prompt, const QString& title, const QString& defaultText);

// Makes the panel's message box the terminal's reporter (start-up).
void installOnPanel();

} // namespace MessageBox
