#include "base/production/MaterialLots.h"

#include "core/CodeKey.h"

namespace MaterialLots {

int findLot(const QList<MaterialRow>& rows, const QString& productCode, const QString& lotNo)
{
    for (int i = 0; i < rows.size(); ++i)
        if (CodeKey::same(rows.at(i).productCode, productCode) && CodeKey::same(rows.at(i).lotNo, lotNo))
            return i;
    return -1;
}

} // namespace MaterialLots
