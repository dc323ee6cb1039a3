// The template store: registering, deleting and booking templates, the list
// rows built from table Yokuaru, and the one-time import of the previous
// version's template file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlRecord>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "io/BinaryReader.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/DateModuleGlobals.h"
#include "storage/RowAsRead.h"
#include "storage/operationDB.h"
#include "ui/entry/EntryCommon.h"
#include "ui/entry/TeikiRules.h"
#include "ui/entry/YokuaruWindow.h"
#include "ui/kit/ListBox.h"

namespace {

qint64 num(const QSqlQuery &q, const char *column)
{
    return TomekariApp::ValInt(q.value(QString::fromLatin1(column)).toString());
}

// A read of the templates that failed at its first step (a sorted read meets
// a damaged page before it gives a row) is said as the one that broke off.
void sayUnread(const QSqlQuery &q)
{
    const QString reason = operationDB::ErrorText(q.lastError());
    if (reason == HanyoMessageModule::TotalOutOfRangeMessage())
        HanyoMessageModule::TotalOutOfRange();
    else
        HanyoMessageModule::ReadBrokeOff(reason);
}

// Appends one template after every other (the order is one above the
// largest, taken in the insert itself); false with the database's reason in
// reason when it could not be stored. Says nothing.
bool insertYokuaru(qint64 kariKanjo, qint64 kariKamokuID, qint64 kariKingaku, qint64 kasiKanjo, qint64 kasiKamokuID,
                   qint64 kasiKingaku, const QString &naiyo, qint64 tukaID, QString &reason)
{
    QSqlQuery q(operationDB::VededDB);
    QList<QVariant> values;
    for (qint64 v : {kariKanjo, kariKamokuID, kariKingaku, kasiKanjo, kasiKamokuID, kasiKingaku})
        values << v;
    values << operationDB::TextParam(naiyo) << tukaID;
    if (EntryWindows::RunBound(
            q,
            QStringLiteral("INSERT INTO Yokuaru (KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                           "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Junban) "
                           "SELECT ?, ?, ?, ?, ?, ?, ?, ?, IFNULL(MAX(Junban), 0) + 1 FROM Yokuaru"),
            values))
        return true;
    reason = operationDB::ErrorText(q.lastError());
    return false;
}

// Each listed template as the list read it: a command on a row acts only on
// the template still so (another copy of the program may change or delete it,
// and its new template may take the id).
QHash<qint64, RowAsRead::Values> &listedYokuaru()
{
    static QHash<qint64, RowAsRead::Values> rows;
    return rows;
}

// The import's one box: the import did not happen, with the reason.
void sayImportFailed(const QString &reason)
{
    HanyoMessageModule::CommandFailed(QStringLiteral("以前のバージョンのいつもの記帳を移行できませんでした。"), reason);
}

} // namespace

bool YokuaruWindow::TourokuYokuaru(qint64 kariKanjo, qint64 kariKamokuID, qint64 kariKingaku, qint64 kasiKanjo,
                                   qint64 kasiKamokuID, qint64 kasiKingaku, const QString &naiyo, qint64 tukaID,
                                   QString *error)
{
    QString reason;
    if (!EntryWindows::BookConnected())
        reason = operationDB::ErrorText(operationDB::VededDB.lastError());
    else if (insertYokuaru(kariKanjo, kariKamokuID, kariKingaku, kasiKanjo, kasiKamokuID, kasiKingaku, naiyo, tukaID,
                           reason))
        return true;
    if (error)
        *error = reason;
    else if (!reason.isEmpty())
        EntryWindows::EntryMsg(QStringLiteral("よくある入力を登録できませんでした。") + reason);
    return false;
}

bool YokuaruWindow::DoDelete(qint64 yokuaruID, QString *failure, bool *goneElsewhere)
{
    if (goneElsewhere)
        *goneElsewhere = false;
    if (yokuaruID <= 0)
        return true;
    QString reason;
    if (!EntryWindows::BookConnected()) {
        reason = operationDB::ErrorText(operationDB::VededDB.lastError());
    } else {
        const RowAsRead::Result r =
            RowAsRead::Delete(operationDB::VededDB, QStringLiteral("Yokuaru"), QStringLiteral("YokuaruID"), yokuaruID,
                              listedYokuaru().value(yokuaruID));
        if (!r.failed()) {
            if (goneElsewhere)
                *goneElsewhere = r.goneOrChanged();
            return true;
        }
        reason = operationDB::ErrorText(r.error);
    }
    if (failure)
        *failure = reason;
    else
        HanyoMessageModule::CommandFailed(QStringLiteral("いつもの記帳を削除できませんでした。"), reason);
    return false;
}

bool YokuaruWindow::HaritukeYokuaru(qint64 yokuaruID)
{
    if (!EntryWindows::BookConnected())
        return false;
    // Every failure of the booking is said once, as the booking's.
    const auto bookingFailed = [](const QString &reason) {
        HanyoMessageModule::CommandFailed(QStringLiteral("いつもの記帳を記帳できませんでした。"),
                                          reason.isEmpty() ? QString() : reason);
    };
    QSqlQuery q(operationDB::VededDB);
    if (!EntryWindows::RunBound(q, QStringLiteral("SELECT * FROM Yokuaru WHERE YokuaruID = ?"), {yokuaruID})) {
        bookingFailed(operationDB::ErrorText(q.lastError()));
        return false;
    }
    // The rows are read to their end before any is posted: a read that
    // breaks off posts nothing.
    struct Row {
        qint64 kari, kariID, kasi, kasiID, amount;
        QString naiyo;
    };
    QList<Row> rows;
    RowAsRead::Values read;
    while (q.next()) {
        read = RowAsRead::Of(q.record());
        rows.append({num(q, "KarikataKanjo"), num(q, "KarikataKamokuID"), num(q, "KasikataKanjo"),
                     num(q, "KasikataKamokuID"), EntryWindows::StoredKingaku(q),
                     q.value(QStringLiteral("Naiyo")).toString()});
    }
    if (operationDB::ReadBrokeOff(q)) {
        bookingFailed(operationDB::ErrorText(q.lastError()));
        return false;
    }
    q.finish();
    // A template another copy of the program changed or deleted since the
    // list read it (its new template may have taken the id) books nothing,
    // and says so.
    if (const auto listed = listedYokuaru().constFind(yokuaruID);
        listed != listedYokuaru().constEnd() && (rows.isEmpty() || !RowAsRead::Same(*listed, read))) {
        HanyoMessageModule::CommandFailed(
            QStringLiteral("いつもの記帳を記帳しませんでした。選択されたいつもの記帳は、一覧を表示した後に") +
            HanyoMessageModule::ElsewhereWords() + QStringLiteral("変更・削除されていました。一覧を表示し直しました。"));
        // The list shows the templates as the book now holds them: the one
        // wanted is chosen again from there.
        if (YokuaruWindow *w = current())
            w->ShowAnew();
        return false;
    }
    // A template whose amount is stored as no whole number (said once by its
    // read) books nothing.
    for (const Row &r : rows)
        if (TomekariApp::IsKeisanHuno(r.amount))
            return false;
    for (const Row &r : rows) {
        const DateValue date = DateModule::NowPagedate;
        // A refused booking is said once, as the booking of the template.
        QString failure;
        if (!App.NyuryokuVededData(date, r.kari, r.kariID, r.amount, r.kasi, r.kasiID, r.amount, r.naiyo, 0, QString(),
                                   QString(), &failure)) {
            bookingFailed(failure);
            return false;
        }
    }
    return true;
}

bool YokuaruWindow::LoadYokuaru()
{
    // One load: a fault that stopped the import and then the list is said
    // once.
    HanyoMessageModule::OneAction action;
    LBYokuaruSyusi->DeleteAllRows();
    LBYokuaruIdou->DeleteAllRows();
    LBYokuaruSyusi->setColumnCount(8);
    LBYokuaruSyusi->setColumnWidths(QStringLiteral("0,0,0,*"));
    LBYokuaruSyusi->setHeadings({QString(), QString(), QString(), QStringLiteral("内容"), QStringLiteral("費目"),
                                 QStringLiteral("収入"), QStringLiteral("支出"), QStringLiteral("口座")});
    LBYokuaruIdou->setColumnCount(7);
    LBYokuaruIdou->setColumnWidths(QStringLiteral("0,0,0,0,"));
    LBYokuaruIdou->setHeadings({QString(), QString(), QString(), QStringLiteral("内容"), QStringLiteral("出金元"),
                                QStringLiteral("入金先"), QStringLiteral("金額")});
    // The amounts show whole however large; the descriptions, items and
    // accounts share what they leave.
    LBYokuaruSyusi->setColumnKeptWhole(5, true);
    LBYokuaruSyusi->setColumnKeptWhole(6, true);
    LBYokuaruIdou->setColumnKeptWhole(6, true);
    for (int c = 0; c < 8; ++c)
        LBYokuaruSyusi->setColumnAlignment(c, Kit::ListBox::Align::Center);
    for (int c = 0; c < 7; ++c)
        LBYokuaruIdou->setColumnAlignment(c, Kit::ListBox::Align::Center);

    bool whole = true;
    if (EntryWindows::BookConnected()) {
        const QString select = QStringLiteral("SELECT * FROM Yokuaru ORDER BY Junban;");
        if (App.YokuaruIkou != 1 && App.YokuaruIkou != 2) {
            // Only a table read and found empty takes the previous version's
            // templates; one that could not be read leaves the import to the
            // next opening, and says so.
            QSqlQuery probe(operationDB::VededDB);
            probe.setForwardOnly(true);
            if (!probe.exec(QStringLiteral("SELECT 1 FROM Yokuaru LIMIT 1"))) {
                sayImportFailed(operationDB::ErrorText(probe.lastError()));
            } else if (!probe.next()) {
                if (operationDB::ReadBrokeOff(probe)) {
                    sayImportFailed(operationDB::ErrorText(probe.lastError()));
                } else {
                    probe.finish();
                    ConvYokuaruFromTextToDB();
                }
            }
        }
        QSqlQuery q(operationDB::VededDB);
        listedYokuaru().clear();
        whole = q.exec(select);
        if (!whole)
            sayUnread(q);
        // The first name of the list that could not be read: no row shows
        // with its name blank, the list is not shown at all.
        QString nameFailure;
        if (whole) {
            while (nameFailure.isEmpty() && q.next()) {
                const QString id = QString::number(num(q, "YokuaruID"));
                listedYokuaru().insert(num(q, "YokuaruID"), RowAsRead::Of(q.record()));
                const qint64 d = num(q, "KarikataKanjo");
                const qint64 kariID = num(q, "KarikataKamokuID");
                const qint64 c = num(q, "KasikataKanjo");
                const qint64 kasiID = num(q, "KasikataKamokuID");
                const qint64 a = EntryWindows::StoredKingaku(q);
                if (TeikiRules::isSyusi(d, c)) {
                    Kit::ListBox *l = LBYokuaruSyusi;
                    l->AddRow(id);
                    const int r = l->LastIndex();
                    l->setCellAlignment(r, 5, Kit::ListBox::Align::Right);
                    l->setCellAlignment(r, 6, Kit::ListBox::Align::Right);
                    for (int col = 3; col <= 6; ++col)
                        l->setCellBorderRight(r, col, Kit::ListBox::Border::ThinDotted);
                    l->setCell(r, 3, q.value(QStringLiteral("Naiyo")).toString());
                    if (d < 1 || d > 4)
                        continue;
                    l->setCell(r, 1, QString::number(d));
                    l->setCell(r, 2, QString::number(c));
                    if (d == 3 || d == 4) {
                        if (c == 3 || c == 4) {
                            // Items on both sides: the item and amount by the
                            // debit side, no account.
                            l->setCell(r, 4, TeikiRules::kamokuName(d, kariID, &nameFailure));
                            l->setCell(r, d == 3 ? 5 : 6, App.AddCommas(d == 3 ? TomekariApp::KingakuSa(0, a) : a));
                            continue;
                        }
                    }
                    const TeikiRules::SyusiCells cells = TeikiRules::syusiCells(d, kariID, c, kasiID, a, &nameFailure);
                    l->setCell(r, 4, cells.item);
                    l->setCell(r, 5, cells.income);
                    l->setCell(r, 6, cells.expense);
                    l->setCell(r, 7, cells.account);
                } else {
                    Kit::ListBox *l = LBYokuaruIdou;
                    l->AddRow(id);
                    const int r = l->LastIndex();
                    l->setCellAlignment(r, 6, Kit::ListBox::Align::Right);
                    l->setCellBorderRight(r, 4, Kit::ListBox::Border::ThinDotted);
                    l->setCellBorderRight(r, 5, Kit::ListBox::Border::ThinDotted);
                    if ((d != 1 && d != 2) || (c != 1 && c != 2))
                        continue;
                    l->setCell(r, 1, QString::number(c));
                    l->setCell(r, 2, QString::number(d));
                    l->setCell(r, 4, TeikiRules::kamokuName(c, kasiID, &nameFailure));
                    l->setCell(r, 5, TeikiRules::kamokuName(d, kariID, &nameFailure));
                    l->setCell(r, 6, App.AddCommas(a));
                }
            }
            if (!nameFailure.isEmpty()) {
                whole = false;
                HanyoMessageModule::ReadBrokeOff(nameFailure);
            } else {
                whole = operationDB::ReadToEnd(q);
            }
        }
    }
    if (!whole) {
        // Part of the templates is never listed, booked or deleted as all of
        // them, nor shown as no templates at all: the window closes.
        LBYokuaruSyusi->DeleteAllRows();
        LBYokuaruIdou->DeleteAllRows();
        close();
        return false;
    }
    SetMainFont();
    SetLBSize();
    return true;
}

void YokuaruWindow::ConvYokuaruFromTextToDB()
{
    const QString folder = TomekariApp::GetPrefFolder(App.KakeiboName);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        App.YokuaruIkou = 2;
        return;
    }
    QFile file(QDir(folder).filePath(QStringLiteral("yokuaru")));
    if (!file.exists()) {
        App.YokuaruIkou = 2;
        return;
    }
    // A file that can't be read counts as holding nothing.
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    file.close();

    // Every record is resolved before any is stored, and all are stored in
    // one transaction: a name that could not be read (a damaged chart) or a
    // failed insert imports nothing and leaves the import to be tried again,
    // instead of counting the records as failed and dropping them for good.
    struct Record {
        qint64 kari = 0, kariID = 0, kasi = 0, kasiID = 0, value = 0;
        QString naiyo;
        bool usable = false;
    };
    QList<Record> records;
    qint64 failed = 0;
    IoFiles::BinaryReader reader(data);
    const auto idOf = [](qint64 kanjo, const QString &name, QString &failure) -> qint64 {
        if (!failure.isEmpty())
            return -1;
        const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuID(kanjo, name, false);
        if (l.failed())
            failure = l.failureText();
        return l.found() ? l.number : -1;
    };
    QString readFailure;
    while (!reader.atEnd()) {
        const auto naiyo = reader.readPString();
        const auto item = reader.readPString();
        const auto amount = reader.readI32();
        const auto account = reader.readPString();
        if (!naiyo || !item || !amount || !account) {
            // The file ends inside a record: that record fails and the
            // import ends.
            ++failed;
            break;
        }
        qint64 accountKanjo = 0;
        qint64 accountID = idOf(1, *account, readFailure);
        if (accountID >= 1) {
            accountKanjo = 1;
        } else {
            accountID = idOf(2, *account, readFailure);
            if (accountID >= 1)
                accountKanjo = 2;
        }
        Record r;
        r.naiyo = *naiyo;
        const qint64 hiyoID = idOf(4, *item, readFailure);
        if (hiyoID >= 1) {
            r.usable = true;
            r.kari = 4;
            r.kariID = hiyoID;
            r.kasi = accountKanjo;
            r.kasiID = accountID;
            r.value = -qint64(*amount);
        } else {
            const qint64 syuekiID = idOf(3, *item, readFailure);
            if (syuekiID >= 1) {
                r.usable = true;
                r.kari = accountKanjo;
                r.kariID = accountID;
                r.kasi = 3;
                r.kasiID = syuekiID;
                r.value = *amount;
            }
        }
        if (!readFailure.isEmpty()) {
            sayImportFailed(readFailure);
            return;
        }
        if (r.usable && accountKanjo != 0)
            records.append(r);
        else
            ++failed;
    }
    qint64 imported = 0;
    if (!records.isEmpty()) {
        QSqlDatabase &db = operationDB::VededDB;
        if (QSqlError failure; !operationDB::Begin(db, operationDB::Tx::Writes, &failure)) {
            sayImportFailed(operationDB::ErrorText(failure));
            return;
        }
        for (const Record &r : records) {
            QString reason;
            if (!insertYokuaru(r.kari, r.kariID, r.value, r.kasi, r.kasiID, r.value, r.naiyo, 0, reason)) {
                db.rollback();
                sayImportFailed(reason);
                return;
            }
        }
        if (QSqlError failure; !operationDB::Commit(db, &failure)) {
            db.rollback();
            sayImportFailed(operationDB::ErrorText(failure));
            return;
        }
        imported = records.size();
    }
    if (imported + failed > 0) {
        EntryWindows::EntryMsg(QString::number(imported) + QStringLiteral("件移行しました。") + QChar(13) +
                               QString::number(failed) + QStringLiteral("件移行に失敗しました。"));
        App.YokuaruIkou = 1;
    } else {
        App.YokuaruIkou = 2;
    }
}
