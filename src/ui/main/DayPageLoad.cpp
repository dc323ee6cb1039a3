// Loading the day page: the page date's transactions into the hidden day
// list (with its total row) and the transfer list.
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/main/DayPageRows.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavDb.h"

namespace {

void box(const QString &message)
{
    HanyoMessageModule::MsgHanyoBox(message, QString(), QString(), 440, 204);
}

// The names and order keys of the page's rows. A look-up that fails is no
// empty name nor an order of -1: the first failure is kept and the page
// lists nothing of the day.
struct PageNames {
    QString failure;
    QString name(qint64 kanjo, qint64 id) { return keep(KanjoKamokuModule::LookupKamokuMei(kanjo, id)).name; }
    QString orderKey(qint64 kanjo, qint64 id)
    {
        const KanjoKamokuModule::Lookup l = keep(KanjoKamokuModule::LookupKamokuJunban(kanjo, id));
        return DayPageRows::orderKey(kanjo, l.found() ? l.number : -1);
    }
    bool failed() const { return !failure.isEmpty(); }

private:
    const KanjoKamokuModule::Lookup &keep(const KanjoKamokuModule::Lookup &l)
    {
        if (l.failed() && failure.isEmpty())
            failure = l.failureText();
        return l;
    }
};

bool bookConnected()
{
    QSqlDatabase &db = operationDB::VededDB;
    return db.isValid() && (db.isOpen() || db.open());
}

} // namespace

void MainWindow::LoadDayFile()
{
    // The page is read as one action: a failure its reads all meet (the
    // day's entries, the names, the diary, the balances) is said once.
    HanyoMessageModule::OneAction action;
    // The field is blanked first: a message shown while loading deactivates
    // the window, and its diary store must not file the old page's text
    // under the new date.
    NikkiField->setPlainText(QString());
    inhon.clear();
    storedDay_ = -1;

    BrauzListBox->DeleteAllRows();
    IdouListBox->DeleteAllRows();
    BrauzListBox->setColumnCount(DayPageRows::kBrauzColumns);
    IdouListBox->setColumnCount(8);
    IdouListBox->setColumnWidths(QStringLiteral("0,0,0,0,0,40%,40%,*"));
    // A large transfer (a salary saved, a car) shows whole; the account
    // names give up the room it takes.
    IdouListBox->setColumnKeptWhole(7, true);
    IdouListBox->setHeadings({QString(), QString(), QString(), QString(), QStringLiteral("内容"),
                              QStringLiteral("出金元"), QStringLiteral("入金先"), QStringLiteral("金額")});
    for (int c = 4; c <= 7; ++c)
        IdouListBox->setColumnAlignment(c, Kit::ListBox::Align::Center);

    // A page whose entries cannot be read shows no diary either: its field
    // is locked as for a diary that cannot be read.
    bool pageRead = true;
    if (!bookConnected()) {
        box(NavDb::withReason(QStringLiteral("ページを表示できませんでした。"), NavDb::connectionReason()));
        pageRead = false;
    } else {
        // Running totals in 128 bits: no day of any book makes them wrap, and
        // one with an amount that reads as no amount is no total (計算不能).
        TomekariApp::KingakuRuikei incomeTotal, expenseTotal;
        QSqlQuery q(operationDB::VededDB);
        const bool prepared =
            q.prepare(QStringLiteral("SELECT VededDataID, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                     "KasikataKanjo, KasikataKamokuID, Naiyo FROM VededData WHERE Hiduke = ? "
                                     "ORDER BY VededDataID"));
        q.addBindValue(DateModule::Get8KetaFromDate(DateModule::NowPagedate).toLongLong());
        const bool ran = prepared && q.exec();
        bool any = false;
        PageNames names;
        while (ran && !names.failed() && q.next()) {
            any = true;
            const QString id = QString::number(TomekariApp::ValInt(q.value(0).toString()));
            const qint64 kari = TomekariApp::ValInt(q.value(1).toString());
            const qint64 kariID = TomekariApp::ValInt(q.value(2).toString());
            // Read as every other reader reads an amount: a stored value that
            // is no whole number reads 計算不能, never as a number near it.
            const qint64 amount = TomekariApp::KingakuOfSql(q.value(3));
            const qint64 kasi = TomekariApp::ValInt(q.value(4).toString());
            const qint64 kasiID = TomekariApp::ValInt(q.value(5).toString());
            const QString naiyo = q.value(6).toString();

            const DayPageRows::Plan plan = DayPageRows::plan(kari, kasi);
            if (plan.kind == DayPageRows::Kind::Transfer) {
                IdouListBox->AddRow(id);
                const int r = IdouListBox->LastIndex();
                IdouListBox->setCell(r, 1, QString::number(IdouListBox->ListCount()));
                IdouListBox->setCell(r, 2, QString::number(kari));
                IdouListBox->setCell(r, 3, QString::number(kasi));
                IdouListBox->setCell(r, 4, naiyo);
                IdouListBox->setCell(r, 5, names.name(kasi, kasiID));
                IdouListBox->setCell(r, 6, names.name(kari, kariID));
                IdouListBox->setCell(r, 7, App.AddCommas(amount, false));
                IdouListBox->setCellAlignment(r, 7, Kit::ListBox::Align::Right);
            } else if (plan.kind == DayPageRows::Kind::IncomeExpense) {
                const bool itemIsDebit = plan.itemSide == DayPageRows::Side::Debit;
                const qint64 itemKanjo = itemIsDebit ? kari : kasi;
                const qint64 itemID = itemIsDebit ? kariID : kasiID;
                const qint64 accKanjo = itemIsDebit ? kasi : kari;
                const qint64 accID = itemIsDebit ? kasiID : kariID;
                const QString amountText =
                    (plan.reversed && !TomekariApp::IsKeisanHuno(amount) ? QStringLiteral("-") : QString()) +
                    App.AddCommas(amount, false);
                const QString amountKey = QString::number(DayPageRows::amountKey(amount, plan.reversed));

                BrauzListBox->AddRow(id);
                const int r = BrauzListBox->LastIndex();
                BrauzListBox->setCell(r, 1, QString::number(BrauzListBox->ListCount()));
                BrauzListBox->setCell(r, 2, QString::number(kari));
                BrauzListBox->setCell(r, 3, QString::number(kasi));
                BrauzListBox->setCell(r, 4, naiyo);
                BrauzListBox->setCell(r, 5, names.name(itemKanjo, itemID));
                BrauzListBox->setCell(r, 6, plan.income ? amountText : QString());
                BrauzListBox->setCell(r, 7, plan.income ? QString() : amountText);
                BrauzListBox->setCell(r, 8, names.name(accKanjo, accID));
                BrauzListBox->setCell(r, 9, names.orderKey(itemKanjo, itemID));
                BrauzListBox->setCell(r, 10, names.orderKey(accKanjo, accID));
                BrauzListBox->setCell(r, 11, plan.income ? amountKey : QStringLiteral("0"));
                BrauzListBox->setCell(r, 12, plan.income ? QStringLiteral("0") : amountKey);
                BrauzListBox->setCell(r, 13, plan.income ? QStringLiteral("3") : QStringLiteral("4"));
                TomekariApp::KingakuRuikei &total = plan.income ? incomeTotal : expenseTotal;
                if (plan.reversed)
                    total.sub(amount);
                else
                    total.add(amount);
            }
        }
        if (names.failed()) {
            // A row whose name cannot be read is no row with a blank name:
            // the day is listed as when its read breaks off, and said so.
            BrauzListBox->DeleteAllRows();
            IdouListBox->DeleteAllRows();
            HanyoMessageModule::ReadBrokeOff(names.failure);
            pageRead = false;
        } else if (ran && !operationDB::ReadToEnd(q)) {
            // Part of the day is no page of it: nothing is listed, as when
            // the query fails, and the read has said why.
            BrauzListBox->DeleteAllRows();
            IdouListBox->DeleteAllRows();
            pageRead = false;
        } else if (!any) {
            const QSqlError err = q.lastError();
            if (err.isValid() && err.type() != QSqlError::NoError) {
                box(NavDb::withReason(QStringLiteral("ページを表示できませんでした。"), operationDB::ErrorText(err)));
                pageRead = false;
            }
        } else if (BrauzListBox->ListCount() > 0) {
            BrauzListBox->AddRow(QStringLiteral("-1"));
            const int r = BrauzListBox->LastIndex();
            BrauzListBox->setCell(r, 4, QStringLiteral("合"));
            BrauzListBox->setCell(r, 5, QStringLiteral("計"));
            // A total beyond the 64-bit range, or with an amount that could
            // not be read, reads 計算不能 and is said once.
            BrauzListBox->setCell(r, 6, App.AddCommas(incomeTotal.value(), false));
            BrauzListBox->setCell(r, 7, App.AddCommas(expenseTotal.value(), false));
            BrauzListBox->setRowKeptLast(r, true);
        }
    }

    DateValue now = DateValue::fromQDateTime(Platform::clock().now());
    CenterBtn->setText(DateModule::JikanKirisute(now) == DateModule::NowPagedate ? QStringLiteral("-")
                                                                                 : QStringLiteral("●"));
    // A page whose diary cannot be read is no page of the day either.
    if (!pageRead) {
        LockDiary();
    } else if (!LoadDiary()) {
        BrauzListBox->DeleteAllRows();
        IdouListBox->DeleteAllRows();
    }
    BtnCheck();
    DisplayDate(DateModule::NowPagedate);
    // Clearing the selection runs the hidden list's change handling even
    // when nothing was selected, so the balances follow the new page.
    BrauzListBox->setListIndex(-1);
    LoadBrauzToBrauzHyoji();
}
