/*
 * Sets the application-wide look once at start: font substitutions, a default Nanum Gothic font,
 * and a style sheet that sizes touch targets.
 */
#include "app/Style.h"

#include "ui/TouchLook.h"

#include <QApplication>
#include <QFont>

void applyTerminalStyle(QApplication& app)
{
    const QStringList nanum{QStringLiteral("NanumGothic")};
    for (const QString& family : {QStringLiteral("Arial"), QStringLiteral("Gulim"), QStringLiteral("굴림"),
                                  QStringLiteral("휴먼고딕")})
        QFont::insertSubstitutions(family, nanum);
    app.setFont(TouchLook::nanumGothic(14));
    // Both %1 placeholders take MinTouchTarget, so buttons are at least that wide and high; scroll
    // bars are a fixed 40 pixels thick.
    app.setStyleSheet(QStringLiteral("QPushButton { min-height: %1px; min-width: %1px; }"
                                     "QScrollBar:vertical { width: 40px; }"
                                     "QScrollBar:horizontal { height: 40px; }")
                          .arg(TouchLook::MinTouchTarget));
}
