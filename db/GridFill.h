#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

// Fills a grid from a statement on the terminal's connection. The rows go to `take`, which
// puts them into the grid and returns the grid's row count. The result is that row count;
// -99 when the connection is closed (nothing else happens); 0 after an error, which is
// reported and logged under `location` like every helper's error, a lost connection being
// reopened first.
//
// The busy cursor stays on until `take` has finished.
using GridRowsSink = std::function<long(QList<QVariantList>&& rows)>;
long DbFillGrid(const QString& statement, const QString& location, const GridRowsSink& take);

// What DbFillGrid returns while the connection is closed.
inline constexpr long GridFillNotConnected = -99;
