// The updater. Started by the terminal (its arguments are the terminal's own) it writes the
// update request and ends; `update --service` is root's update service that installs the
// signed package. See net/PackageUpdate.h.
#include "net/PackageUpdate.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    // The terminal that started this program may be gone, and with it the reader of its output.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    return PackageUpdate::RunUpdater(QCoreApplication::arguments().mid(1));
}
