// The updater the terminal hands over to when the update server has a newer version; its
// arguments are the terminal's own. See net/PackageUpdate.h.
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
