#include "db/SqlScript.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return runTaloSql(QCoreApplication::arguments());
}
