#pragma once

#include "production/GenealogySql.h"

#include <QList>

class clsSpread;
class Connection;

// The material sheet's chosen lots as the job end records them, and whether the database
// takes the record.
namespace LotGenealogy {

// Every row of the sheet that carries a lot ("0" or empty: none chosen), in sheet order:
// component, lot and the exact input quantity of the row.
QList<GenealogySql::ConsumedLot> chosenLots(const clsSpread& sheet);

// Whether the connected database has the genealogy table. Asked once per database the
// terminal connects to while it runs: a table the office installs on the server is used from
// the terminal's next start on. A failed check counts as absent and is asked again next time.
bool tableAvailable(Connection& connection);

} // namespace LotGenealogy
