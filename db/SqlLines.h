#pragma once

#include <QString>

// Statements are assembled line by line. text() gives every line preceded by a line feed,
// the way the terminal has always built its statements in the shared buffer; joined()
// gives the lines joined by line feeds, without one before the first.
class SqlLines {
public:
    SqlLines& operator<<(const QString& line)
    {
        m_text += QLatin1Char('\n');
        m_text += line;
        return *this;
    }
    QString text() const { return m_text; }
    QString joined() const { return m_text.mid(1); }

private:
    QString m_text;
};
