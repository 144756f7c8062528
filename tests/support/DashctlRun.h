#pragma once
// dashctl run as a user runs it (the program built beside the tests, DASHCTL_PATH), and the log
// fixtures it is run on.
#include <QByteArray>
#include <QProcess>
#include <QStringList>

struct DashctlRun {
    int status = -1;
    QByteArray out, err;
};

inline DashctlRun dashctl(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(DASHCTL_PATH), args);
    DashctlRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline QString fixture(const char* name)
{
    return qEnvironmentVariable("DASH_FIXTURES") + QLatin1Char('/') + QLatin1String(name);
}
