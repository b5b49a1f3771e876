#pragma once

#include <optional>

class Connection;

// Whether the database takes the lot genealogy the job end records.
namespace LotGenealogy {

// Whether the connected database has the genealogy table. Asked once per database the
// terminal connects to while it runs: a table the office installs on the server is used from
// the terminal's next start on. A failed check counts as absent and is asked again next time.
bool tableAvailable(Connection& connection);

// The answer when it is known without asking the server (asked before on this database),
// nullopt otherwise: for an entry kept while the server cannot be reached.
std::optional<bool> knownAvailable(const Connection& connection);

} // namespace LotGenealogy
