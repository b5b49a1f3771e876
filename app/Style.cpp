#include "app/Style.h"

#include <QApplication>
#include <QFont>

void applyTerminalStyle(QApplication& app)
{
    QFont font(QStringLiteral("NanumGothic"));
    font.setPointSize(14);
    app.setFont(font);
}
