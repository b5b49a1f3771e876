#pragma once

#include <QString>

#include <functional>

// A check the printouts of a production result (box label, part ticket) pass before they go
// out. The printouts call allowed() once; the quality feature installs the check (its quality
// gate) when its screens are registered. Without an installed check every printout goes.
namespace PrintGate {

// True when the printout may go out; a check that refuses has told the worker why.
using Check = std::function<bool(const QString& resultKey, const QString& location)>;

void install(Check check);
bool allowed(const QString& resultKey, const QString& location);

} // namespace PrintGate
