#pragma once

#include <QString>
#include <QVariant>

// How the terminal's lists show a number: `decimals` places, and with `separators` a comma
// between thousands. An empty or null value shows nothing; a text that is not a number is
// shown as it is.
QString numberText(const QVariant& value, int decimals, bool separators);
