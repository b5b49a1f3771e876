#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTime>

// The quality screens' settings in conf.ini, section [QUALITY]; none of them is written by the
// program, so a terminal without them runs with the defaults:
//
//   DayShiftStart=08:00        the day shift (주간) runs from here ...
//   NightShiftStart=20:00      ... up to here; the rest of the day is the night shift (야간)
//   ShareCommand1=...          commands run, detached and in order, whenever the inspection
//   ShareCommand2=...          screen opens: they connect the share with the inspection
//   ...                        pictures (up to ShareCommand9; none by default)
//   ProductPictureFolder=...   folder of the product pictures, <product code>.png/.jpg/...
struct QualitySettings {
    QTime dayShiftStart = QTime(8, 0);
    QTime nightShiftStart = QTime(20, 0);
    QStringList shareCommands;
    QString pictureFolder;

    // From the terminal's conf.ini (or the given file).
    static QualitySettings read();
    static QualitySettings read(const QString& file);
};

namespace QualityShare {

// Starts each command detached (split like a command line, no shell); a command that cannot
// be started is written to the error log. The started programs' ids, 0 for a failed one.
QList<qint64> connect(const QStringList& commands, const QString& location);

// The product's picture from the folder (the first of <code>.png, .jpg, .jpeg, .bmp that loads),
// otherwise the placeholder. A code that could leave the folder never names a file.
QPixmap productPicture(const QString& folder, const QString& productCode);
QPixmap placeholderPicture();

} // namespace QualityShare
