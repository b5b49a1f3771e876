#include "app/Application.h"
#include "app/CommandLine.h"

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    // Answered before any window opens, so they work without a screen (an administrator
    // over ssh, the package's checks).
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "--help") == 0) {
            const QString text = std::strcmp(argv[i], "--version") == 0 ? versionText() + QLatin1Char('\n')
                                                                          : startOptionsHelp();
            std::fputs(text.toLocal8Bit().constData(), stdout);
            return 0;
        }
    }
    return runTerminal(argc, argv);
}
