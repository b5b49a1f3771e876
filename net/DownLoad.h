#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class HttpRequest;
class QTemporaryFile;

// Invisible download control: fetches one file over HTTP into a local file chunk by chunk,
// reporting progress, rate, remaining time and status through its events, with pause,
// cancel and resumption of a partial file. Failures are reported through DLError, DLECode
// and StatusChange only; the methods return normally and the caller reads FileSize,
// FileExists and the events. GetFileInformation must come before DownLoad: the download
// reads the response of that request.
//
// The start-up uses it as DN: Url, GetFileInformation, FileSize, SaveLocation, DownLoad.
// A download replaces its target only when the whole file arrived (every announced byte,
// the transfer ended without error): it is written to a private temporary file beside the
// target and renamed over it. Without a SaveLocation the file goes into a private scratch
// file that lives as long as the control.
class DownLoadControl : public QObject {
    Q_OBJECT
public:
    // DLECode values.
    enum ErrorCode : qint32 {
        ErrDownload = 1,
        ErrFileNotFound = 2,
        ErrHeaders = 3,
        ErrCancelled = 4,
        ErrNoConnection = 5,
        ErrResumeFileNotFound = 6,
        ErrResumeNotSupported = 7,
        ErrUnauthorized = 401,
        ErrAccessDenied = 403,
    };

    explicit DownLoadControl(QObject* parent = nullptr);
    ~DownLoadControl() override;

    // --- Properties ---
    QString Url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    qint32 CHUNK() const { return m_chunk; }
    void setCHUNK(qint32 bytes) { m_chunk = bytes; }
    QString SaveLocation() const { return m_saveLocation; }
    void setSaveLocation(const QString& path) { m_saveLocation = path; }
    bool KeepType() const { return m_keepType; }
    void setKeepType(bool keep) { m_keepType = keep; }
    bool OnlineCheck() const { return m_onlineCheck; }
    void setOnlineCheck(bool check) { m_onlineCheck = check; }
    bool PromptOverwrite() const { return m_promptOverwrite; }
    void setPromptOverwrite(bool prompt) { m_promptOverwrite = prompt; }

    // --- Read-only state ---
    bool InDL() const { return m_inDL; }
    bool CPause() const { return m_pause; }
    bool CCancel() const { return m_cancel; }
    bool ResumeSupported() const { return m_resumeSupported; }
    bool AResume() const { return m_resumeSupported; }
    bool Connected() const { return m_connected; }
    bool FileExists() const { return m_fileExists; }
    qint32 FileSize() const { return m_fileSize; }

    // --- Methods ---
    void GetFileInformation();
    void DownLoad();
    void DLResume();
    void Pause(bool blnPause);
    void Cancel();

    // Texts of the Rate and TimeLeft events.
    static QString RateText(double bytesPerSecond);
    static QString TimeText(double seconds);
    // Target path with KeepType: the path's extension replaced by the address's.
    static QString PathWithUrlType(const QString& path, const QString& url);

    // The connection kinds the computer reports (online check).
    struct ConnectionKinds {
        bool modem = false;
        bool lan = false;
        bool proxy = false;
        bool any() const { return modem || lan || proxy; }
    };
    struct Interface {
        QString name;
        bool up = false;
        bool loopback = false;
    };
    // Modem: a point-to-point link (ppp*) that is up; LAN: any other interface up except
    // loopback; proxy: an HTTP proxy named in the environment.
    static ConnectionKinds classifyConnection(const QList<Interface>& interfaces, const QString& proxySetting);
    static ConnectionKinds probeConnection();

signals:
    void DLComplete();
    void DLError(const QString& lpErrorDescription);
    void DLECode(qint32 lErrorCode);
    void RecievedBytes(qint32 lnumBYTES);
    void Percent(qint32 lPercent);
    void StatusChange(const QString& lpStatus);
    void Rate(const QString& lpRate);
    void TimeLeft(const QString& lpTime);
    void ConnectionState(const QString& strState);

private:
    bool runOnlineCheck();
    void reportNoConnection();
    // With the online check on and no connection: reported, request cancelled, true.
    bool refusedWithoutConnection();
    // The error path of a download or a resume.
    void reportDownloadError();
    bool chooseTarget(QString* path);
    // Reads the current request to its end into `path`; `offset` bytes are already there.
    void receiveInto(const QString& path, qint64 offset, bool append);
    double secondsSinceStart() const;

    QString m_url;
    qint32 m_chunk = 1024;
    QString m_saveLocation;
    bool m_keepType = false;
    bool m_onlineCheck = false;
    bool m_promptOverwrite = false;

    bool m_inDL = false;
    bool m_pause = false;
    bool m_cancel = false;
    bool m_resumeSupported = false;
    bool m_connected = false;
    bool m_fileExists = false;
    qint32 m_fileSize = 0;

    qint64 m_received = 0;
    QElapsedTimer m_start;  // started one second after the moment counted as the start
    double m_rate = 0;
    double m_remaining = 0;

    std::unique_ptr<HttpRequest> m_request;
    QString m_failure;                        // why the current download failed, for the log
    std::unique_ptr<QTemporaryFile> m_scratch;  // the target when no save location is set
};
