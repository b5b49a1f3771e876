// The demo update server: serves a folder over HTTP on loopback, with the same paths as the
// plant's update server (/TALO/TALO_pnversion.txt, /EXCEL/...). Range requests are served,
// so a download can be resumed.
//
//   talo-update-server --root DIR [--port N] [--port-file FILE] [--version TEXT] [--package FILE]
//
// --version serves TEXT as the version file instead of the folder's. --package offers a
// package to the update service: its name as /TALO/TALO_package.txt, the file as
// /TALO/<name> and its detached signature FILE.sig (packaging/sign-release.sh) as
// /TALO/<name>.sig.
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
#include <map>
#include <string>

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
    QString version;
    QString package;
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
        else if (a == QLatin1String("--version"))
            version = value, ++i;
        else if (a == QLatin1String("--package"))
            package = value, ++i;
        else {
            QTextStream(stderr) << "unknown option: " << a << Qt::endl;
            return 2;
        }
    }
    QTextStream err(stderr);
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        err << "usage: talo-update-server --root DIR [--port N] [--port-file FILE] [--version TEXT] [--package FILE]"
            << Qt::endl;
        return 2;
    }

    // The served texts and package, answered before the folder is looked at.
    std::map<std::string, std::pair<std::string, std::string>> served;  // path -> body, content type
    if (!version.isEmpty())
        served["/TALO/TALO_pnversion.txt"] = {version.toStdString() + "\r\n", "text/plain"};
    if (!package.isEmpty()) {
        QFile file(package);
        if (!file.open(QIODevice::ReadOnly)) {
            err << "cannot read " << package << Qt::endl;
            return 1;
        }
        const std::string name = QFileInfo(package).fileName().toStdString();
        served["/TALO/TALO_package.txt"] = {name + "\r\n", "text/plain"};
        served["/TALO/" + name] = {file.readAll().toStdString(), "application/vnd.debian.binary-package"};
        QFile signature(package + QStringLiteral(".sig"));
        if (signature.open(QIODevice::ReadOnly))
            served["/TALO/" + name + ".sig"] = {signature.readAll().toStdString(), "application/pgp-signature"};
        else
            err << "no signature beside " << package << ": the update service will refuse it" << Qt::endl;
    }

    httplib::Server server;
    g_server = &server;
    if (!server.set_mount_point("/", QDir(root).absolutePath().toStdString())) {
        err << "cannot serve " << root << Qt::endl;
        return 1;
    }
    server.set_pre_routing_handler([&served](const httplib::Request& req, httplib::Response& res) {
        const auto found = served.find(req.path);
        if (found == served.end() || (req.method != "GET" && req.method != "HEAD"))
            return httplib::Server::HandlerResponse::Unhandled;
        res.set_content(found->second.first, found->second.second.c_str());
        return httplib::Server::HandlerResponse::Handled;
    });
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
