#pragma once

#include "ui/SpreadModel.h"

#include <QList>
#include <QString>

// One column of a grid as a screen defines it. A screen lists its columns as a table of
// these in column order and hands the table to clsSpread::SetColumns; field k of the
// screen's statement fills entry k.
struct SpreadColumnDef {
    QString id;       // column ID: the key of every *WithColID operation, unique in the grid
    QString caption;  // header text; a line break gives a two-line caption
    double width = 8; // in character widths; 0 makes the column invisible
    SpreadCellType type = SpreadCellType::Edit;
    SpreadHAlign halign = SpreadHAlign::Left;
    int maxLength = 0;        // text: maximum length; number: integer digits (0 = unbounded)
    int decimals = 0;         // number cells: decimal places
    bool separators = false;  // number cells: thousands separators shown
    bool hidden = false;
    bool locked = true;       // cells cannot be edited; unlocked columns are light yellow
    bool popup = false;       // cells open a picker when touched; light green
    bool multiLine = false;   // text cells accept line breaks
    SpreadVAlign valign = SpreadVAlign::Center;
    QString tag = {};         // "PK" key column, "NU" required column (editing toolkit)
    int headerRow = 0;        // header row that shows the caption: 0 the first, 1 the second
};

using SpreadColumnTable = QList<SpreadColumnDef>;
