// The demo update server: serves a folder over HTTP on loopback, with the same paths as the
// plant's update server (/TALO/TALO_pnversion.txt, /EXCEL/...). Range requests are served,
// so a download can be resumed.
//
//   talo-update-server --root DIR [--port N] [--port-file FILE]
//
// --port 0 (the default) takes a free port; the port is printed as
// "listening on http://127.0.0.1:PORT" and, with --port-file, written to FILE.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <httplib.h>

#include <csignal>

namespace {
httplib::Server* g_server = nullptr;

void stopServer(int)
{
    if (g_server)
        g_server->stop();
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QString root;
    QString portFile;
    int port = 0;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == QLatin1String("--root"))
            root = value, ++i;
        else if (a == QLatin1String("--port"))
            port = value.toInt(), ++i;
        else if (a == QLatin1String("--port-file"))
            portFile = value, ++i;
        else {
            QTextStream(stderr) << "unknown option: " << a << Qt::endl;
            return 2;
        }
    }
    QTextStream err(stderr);
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        err << "usage: talo-update-server --root DIR [--port N] [--port-file FILE]" << Qt::endl;
        return 2;
    }

    httplib::Server server;
    g_server = &server;
    if (!server.set_mount_point("/", QDir(root).absolutePath().toStdString())) {
        err << "cannot serve " << root << Qt::endl;
        return 1;
    }
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        QTextStream(stdout) << req.method.c_str() << ' ' << req.path.c_str() << ' ' << res.status << Qt::endl;
    });
    const char* host = "127.0.0.1";
    if (port == 0)
        port = server.bind_to_any_port(host);
    else if (!server.bind_to_port(host, port))
        port = -1;
    if (port <= 0) {
        err << "cannot listen on " << host << Qt::endl;
        return 1;
    }
    if (!portFile.isEmpty()) {
        QFile f(portFile);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QByteArray::number(port) + '\n');
    }
    QTextStream(stdout) << "listening on http://" << host << ':' << port << Qt::endl;
    std::signal(SIGTERM, stopServer);
    std::signal(SIGINT, stopServer);
    server.listen_after_bind();
    return 0;
}
