#pragma once

// The production result row is a value of the plant layer; the label dialog still includes
// it under its former name.
#include "base/reports/ProductionResultRow.h"
