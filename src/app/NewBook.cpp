// A new book from the File menu, filled with the open book's chart of accounts
// and graph colours or with the default chart.
#include "app/NewBook.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/GraphColorModule.h"
#include "storage/operationDB.h"
#include "ui/kit/ListBox.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RectangleControl.h"

HikitugiWindow::HikitugiWindow()
{
    setObjectName(QStringLiteral("HikitugiWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    LBHikitugiyou = new Kit::ListBox(this);
    LBHikitugiyou->setObjectName(QStringLiteral("LBHikitugiyou"));
    LBHikitugiyou->setHasHeading(false);
    LBHikitugiyou->setColumnCount(1);
}

HikitugiWindow::~HikitugiWindow()
{
    detach(this);
}

namespace {

qint64 number(const QString &cell)
{
    return qint64(cell.toDouble());
}

QColor *colourOf(qint64 code)
{
    switch (code) {
    case -1:
        return &GraphColorModule::BarNodataColor;
    case -2:
        return &GraphColorModule::BarKyouchouColor;
    case -3:
        return &GraphColorModule::BarYosanColor;
    default:
        return (code >= 0 && code < qint64(GraphColorModule::BarColor.size())) ? &GraphColorModule::BarColor[code]
                                                                               : nullptr;
    }
}

// Appends one row per record of the query; cells maps a column of the list
// to a field of the record. A read that breaks off parks none of its rows,
// as a query that fails.
void park(Kit::ListBox &lb, const QString &kind, const QString &sql,
          std::initializer_list<std::pair<int, const char *>> cells)
{
    QSqlQuery q(operationDB::VededDB);
    if (!q.exec(sql))
        return;
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row(11);
        row[0] = kind;
        for (const auto &[column, field] : cells)
            row[column] = q.value(QLatin1String(field)).toString();
        rows << row;
    }
    if (!operationDB::ReadToEnd(q))
        return;
    for (const QStringList &row : std::as_const(rows))
        lb.AddRow(row);
}

} // namespace

namespace NewBook {

void ParkChart(Kit::ListBox &lb)
{
    lb.setColumnCount(11);
    if (!operationDB::VededDB.isOpen()) {
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("DB接続できず、口座等取得不能。"), QString(), QString(), 440,
                                        204);
        return;
    }
    // Currencies first, so that the accounts find theirs when they are added
    // again (column 1 the old ID, 2 the name, 4 decimals).
    park(lb, QStringLiteral("6"), QStringLiteral("SELECT * FROM TukaKanri ORDER BY Junban;"),
         {{1, "TukaID"}, {2, "Tuka"}, {4, "Syosu"}});
    // Column 1 of an asset keeps its old ID, for the paying account of the
    // liabilities.
    park(lb, QStringLiteral("1"), QStringLiteral("SELECT * FROM Sisan ORDER BY Junban;"),
         {{1, "SisanID"}, {2, "Kamoku"}, {4, "TukaID"}});
    park(lb, QStringLiteral("2"), QStringLiteral("SELECT * FROM Husai ORDER BY Junban;"),
         {{2, "Kamoku"},
          {4, "TukaID"},
          {6, "KessaiKouzaID"},
          {7, "HyojunSimeBi"},
          {8, "HyojunSimeDoniti"},
          {9, "HyojunKessaiBi"},
          {10, "HyojunKessaiDoniti"}});
    park(lb, QStringLiteral("3"), QStringLiteral("SELECT * FROM Syueki ORDER BY Junban;"), {{2, "Kamoku"}});
    park(lb, QStringLiteral("4"), QStringLiteral("SELECT * FROM Hiyo ORDER BY Junban;"), {{2, "Kamoku"}, {4, "Yosan"}});
    auto colourRow = [&lb](qint64 code) {
        const QColor &c = *colourOf(code);
        QStringList row(11);
        row[0] = QStringLiteral("5");
        row[1] = QString::number(code);
        row[2] = QString::number(c.red());
        row[3] = QString::number(c.green());
        row[4] = QString::number(c.blue());
        lb.AddRow(row);
    };
    for (qint64 code : {-1, -2, -3})
        colourRow(code);
    for (qint64 i = 0; i <= 30; ++i)
        colourRow(i);
}

void FillFromParking(const Kit::ListBox &lb)
{
    const QString noDate = QStringLiteral("00000000");
    QHash<qint64, qint64> tuka;  // old TukaID -> new
    QHash<qint64, qint64> sisan; // old SisanID -> new
    auto newTuka = [&tuka](qint64 old) { return tuka.value(old, old); };
    auto found = [](qint64 id) { return id < 0 ? -id : id; };

    const bool ownTransaction = operationDB::VededDB.transaction();
    for (int r = 0; r < lb.ListCount(); ++r) {
        const QString kind = lb.Cell(r, 0);
        const auto cell = [&lb, r](int c) { return lb.Cell(r, c); };
        if (kind == QLatin1String("6")) {
            const qint64 id = found(KanjoKamokuModule::TuikaTuka(cell(2), number(cell(4)) != 0));
            if (id > 0)
                tuka.insert(number(cell(1)), id);
        } else if (kind == QLatin1String("1")) {
            const qint64 id =
                found(KanjoKamokuModule::TuikaSisanKamoku(cell(2), 0, newTuka(number(cell(4))), 0, noDate));
            if (id > 0)
                sisan.insert(number(cell(1)), id);
        } else if (kind == QLatin1String("2")) {
            const qint64 oldPaying = number(cell(6));
            const qint64 paying = oldPaying > 0 ? sisan.value(oldPaying, 0) : oldPaying;
            KanjoKamokuModule::TuikaHusaiKamoku(cell(2), 0, newTuka(number(cell(4))), 0, noDate, paying,
                                                number(cell(7)), number(cell(8)), number(cell(9)), number(cell(10)));
        } else if (kind == QLatin1String("3")) {
            KanjoKamokuModule::TuikaSyuekiKamoku(cell(2), 0);
        } else if (kind == QLatin1String("4")) {
            KanjoKamokuModule::TuikaHiyoKamoku(cell(2), 0, number(cell(4)));
        } else if (kind == QLatin1String("5")) {
            if (QColor *c = colourOf(number(cell(1))))
                *c = QColor(int(number(cell(2))), int(number(cell(3))), int(number(cell(4))));
        }
    }
    // A book with accounts but without any currency row still gets "円".
    if (tuka.isEmpty())
        KanjoKamokuModule::TuikaTuka(QStringLiteral("円"), false);
    GraphColorModule::SaveGraphColors();
    if (ownTransaction)
        operationDB::Commit(operationDB::VededDB);
}

} // namespace NewBook

bool TomekariApp::_MNewKakeibo_Action()
{
    // A cancelled or refused name ends the command as handled; a book the
    // book list would not take (said by DoAddUser) ends it as failed, with
    // nothing made and the open book still open.
    bool failed = false;
    const QString fileName = DoAddUser(&failed);
    if (fileName.isEmpty())
        return !failed;
    if (MainWindow *mw = MainWindow::current())
        mw->SaveDiary();
    CloseAllWindows();

    Kit::ListBox &lb = *HikitugiWindow::instance().LBHikitugiyou;
    lb.DeleteAllRows();
    const qint64 answer = HanyoMessageModule::MsgHanyoBox(2,
                                                          QStringLiteral("　現在開いている家計簿（") + KakeiboName +
                                                              QStringLiteral("）の口座及び費目設定を引き継ぎますか。"),
                                                          QString(), QString(), QStringLiteral("引き継ぐ"),
                                                          QStringLiteral("引き継がない"));
    const bool carry = answer == 1;
    if (carry)
        NewBook::ParkChart(lb);

    const QString old = UserName;
    LogOut();
    UserName = fileName;
    if (!LogIn()) {
        // The new book could not be opened for use (said by the login):
        // nothing is written to it, and the previous book comes back. Should
        // that one not open again either, the program ends without a logout.
        if (QuitRequested)
            return false;
        UserName = old;
        if (!LogIn() && !QuitRequested) {
            BooAtAppStart = true;
            RequestQuit();
        }
        return false;
    }
    if (QuitRequested)
        return true;
    ShokikaProperties();
    // Stored at once, as for the first book: a session that ends without
    // its logout must not leave the new book without its settings.
    SavePrefFile();
    GraphColorModule::makeDefaultGraphColors(QString());

    if (!carry) {
        KanjoKamokuModule::SetDefaultKamoku();
        // The factory palette is stored at once, as the carried one is.
        GraphColorModule::SaveGraphColors();
    } else if (lb.ListCount() > 0) {
        NewBook::FillFromParking(lb);
    }

    DateValue today;
    DateModule::NowPagedate = DateModule::JikanKirisute(today);
    if (MainWindow *mw = MainWindow::current()) {
        mw->LoadDayFile();
        mw->OpenBrauz();
        mw->DivLine->move(mw->BrauzHyojiListBox->x(), mw->DivLine->y());
        if (mw->content()->height() - 20 < mw->DivLine->y())
            mw->DivLine->move(mw->DivLine->x(), mw->content()->height() - 20);
        mw->SizeAnbun();
    }
    delete HikitugiWindow::current();
    return true;
}
