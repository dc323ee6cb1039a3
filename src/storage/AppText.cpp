#include "storage/App.h"

#include <QDir>

#include "platform/Folders.h"

TomekariApp App;

QString TomekariApp::zeroSet(quint64 n) { return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n); }

QString TomekariApp::zerozeroSet(quint64 n) { return n < 100 ? QString::number(n).rightJustified(3, u'0') : QString::number(n); }

QString TomekariApp::zerozerozeroSet(quint64 n)
{
    return n < 1000 ? QString::number(n).rightJustified(4, u'0') : QString::number(n);
}

QString TomekariApp::GetTomekariFolder()
{
    return QDir(Platform::applicationDataFolder()).filePath(QStringLiteral("Tomekari"));
}
