#pragma once
// A small book in a temporary data folder for the fuzz targets, made once per
// process: the default chart and one earlier entry to guess items from.
#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Folders.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace CsvFuzz {

inline bool OpenFuzzBook()
{
    static int argc = 1;
    static char name[] = "csv_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app);
    static QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    Platform::setFolderRoot(dir.path());
    App.Init_();
    QDir().mkpath(TomekariApp::GetTomekariFolder());
    App.UserName = QStringLiteral("Kakeibo_0001");
    if (!operationDB::OpenKakeiboDB(App.UserName))
        return false;
    KanjoKamokuModule::SetDefaultKamoku();
    DateModule::initDates();
    return true;
}

} // namespace CsvFuzz
