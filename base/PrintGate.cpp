/*
 * Holds one print check in a function-local static; install replaces it, and allowed passes
 * whenever none is installed.
 */
#include "base/PrintGate.h"

namespace PrintGate {

namespace {

Check& installed()
{
    static Check check;
    return check;
}

} // namespace

void install(Check check)
{
    installed() = std::move(check);
}

bool allowed(const QString& resultKey, const QString& location)
{
    const Check& check = installed();
    return !check || check(resultKey, location);
}

} // namespace PrintGate
