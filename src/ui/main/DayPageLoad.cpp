// Loading the day page: the page date's transactions into the hidden day
// list (with its total row) and the transfer list, once the whole day is read.
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QVariant>

#include "core/ListedEntries.h"
#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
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
    return operationDB::ConnectOpenBook(db);
}

// The day's rows as read, before any of them is shown: a row is its ID and
// its cells from column 1 on.
struct DayRows {
    QList<QStringList> brauz, idou;
    bool hasTotal = false;
    QString incomeTotal, expenseTotal;
    // Each listed entry's id and booking stamp, which name it to the row's
    // commands (ListedEntries).
    QList<QPair<qint64, QVariant>> listed;
};

// What a read of the day page's diary that failed names: the diary, as the
// read box names the tables it could not read.
QString diaryFailure(const QString &reason)
{
    return QStringLiteral("読み込めなかったもの：日記") + QChar(13) + reason;
}

void addRow(Kit::ListBox *list, const QStringList &cells)
{
    list->AddRow(cells.first());
    const int r = list->LastIndex();
    for (int c = 1; c < cells.size(); ++c)
        list->setCell(r, c, cells.at(c));
}

// Reads the rows of the day; false (said once) when they cannot all be read.
bool readDay(const DateValue &day, DayRows &out)
{
    if (!bookConnected()) {
        box(NavDb::withReason(QStringLiteral("ページを表示できませんでした。"), NavDb::connectionReason()));
        return false;
    }
    // Running totals in 128 bits: no day of any book makes them wrap, and
    // one with an amount that reads as no amount is no total (計算不能).
    TomekariApp::KingakuRuikei incomeTotal, expenseTotal;
    QSqlQuery q(operationDB::VededDB);
    const bool prepared =
        q.prepare(QStringLiteral("SELECT VededDataID, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                 "KasikataKanjo, KasikataKamokuID, Naiyo, TuikaNitiji FROM VededData WHERE Hiduke = ? "
                                 "ORDER BY VededDataID"));
    q.addBindValue(DateModule::Get8KetaFromDate(day).toLongLong());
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
        out.listed.append({q.value(0).toLongLong(), q.value(7)});

        // Both lists' rows open alike: the transaction, its place in its
        // list, both sides' accounts and the memo.
        const auto rowOf = [&](const auto &rows, const QStringList &rest) {
            return QStringList{id, QString::number(rows.size() + 1), QString::number(kari), QString::number(kasi),
                               naiyo} +
                   rest;
        };
        const DayPageRows::Plan plan = DayPageRows::plan(kari, kasi);
        if (plan.kind == DayPageRows::Kind::Transfer) {
            out.idou << rowOf(out.idou,
                              {names.name(kasi, kasiID), names.name(kari, kariID), App.AddCommas(amount, false)});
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
            out.brauz << rowOf(out.brauz, {names.name(itemKanjo, itemID), plan.income ? amountText : QString(),
                                           plan.income ? QString() : amountText, names.name(accKanjo, accID),
                                           names.orderKey(itemKanjo, itemID), names.orderKey(accKanjo, accID),
                                           plan.income ? amountKey : QStringLiteral("0"),
                                           plan.income ? QStringLiteral("0") : amountKey,
                                           plan.income ? QStringLiteral("3") : QStringLiteral("4")});
            TomekariApp::KingakuRuikei &total = plan.income ? incomeTotal : expenseTotal;
            if (plan.reversed)
                total.sub(amount);
            else
                total.add(amount);
        }
    }
    if (names.failed()) {
        // A row whose name cannot be read is no row with a blank name: the
        // day is not read, as when its read breaks off, and said so.
        HanyoMessageModule::ReadBrokeOff(names.failure);
        return false;
    }
    // Part of the day is no page of it; the read has said why.
    if (ran && !operationDB::ReadToEnd(q))
        return false;
    if (!any) {
        const QSqlError err = q.lastError();
        if (err.isValid() && err.type() != QSqlError::NoError) {
            box(NavDb::withReason(QStringLiteral("ページを表示できませんでした。"), operationDB::ErrorText(err)));
            return false;
        }
    }
    if (!out.brauz.isEmpty()) {
        // A total beyond the 64-bit range, or with an amount that could
        // not be read, reads 計算不能 and is said once.
        out.hasTotal = true;
        out.incomeTotal = App.AddCommas(incomeTotal.value(), false);
        out.expenseTotal = App.AddCommas(expenseTotal.value(), false);
    }
    return true;
}

} // namespace

void MainWindow::forgetShownPage()
{
    shownPage_.reset();
    shownBook_.clear();
}

void MainWindow::showUnreadNote(bool shown)
{
    if (!shown) {
        if (unreadNote_)
            unreadNote_->hide();
        return;
    }
    if (!unreadNote_) {
        // Over the day list, where the rows would be: the day is not one on
        // which nothing was booked.
        QWidget *view = BrauzHyojiListBox->viewport();
        auto *layout = new QVBoxLayout(view);
        unreadNote_ = new QLabel(QStringLiteral("この日の記帳を読み込めませんでした。"), view);
        unreadNote_->setObjectName(QStringLiteral("UnreadDayNote"));
        unreadNote_->setAlignment(Qt::AlignCenter);
        unreadNote_->setWordWrap(true);
        unreadNote_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(unreadNote_);
    }
    QPalette p = unreadNote_->palette();
    p.setColor(QPalette::WindowText, AppearanceModule::MainFontColor);
    unreadNote_->setPalette(p);
    unreadNote_->show();
}

bool MainWindow::LoadDayFile()
{
    // The page is read as one action: a failure its reads all meet (the
    // day's entries, the names, the diary, the balances) is said once.
    HanyoMessageModule::OneAction action;
    const DateValue day = DateModule::NowPagedate;
    // A day that cannot be read leaves the page on the day it shows, its
    // rows, balances, date and diary as they were. While the day is read the
    // page date stays the shown one, so that a box shown meanwhile (which
    // deactivates the window and stores its diary) files the shown page's
    // text under its own date.
    const bool kept = shownPage_ && shownBook_ == operationDB::VededDB.databaseName();
    if (kept) {
        DateModule::NowPagedate = *shownPage_;
    } else {
        // No page of this book is shown yet: the field holds nothing of it.
        NikkiField->setPlainText(QString());
        inhon.clear();
        storedDay_ = -1;
    }
    DayRows rows;
    bool read = readDay(day, rows);
    KanjoKamokuModule::Lookup diary;
    if (read) {
        // A page whose diary cannot be read is no page of the day either.
        diary = App.GetDiary(day);
        if (diary.failed()) {
            HanyoMessageModule::ReadBrokeOff(diaryFailure(diary.failureText()));
            read = false;
        }
    }
    if (!read && kept)
        return false;
    if (!read)
        rows = DayRows();
    DateModule::NowPagedate = day;

    ListedEntries::Clear();
    for (const auto &[id, tuikaNitiji] : rows.listed)
        ListedEntries::Note(id, tuikaNitiji);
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
    for (const QStringList &cells : rows.idou) {
        addRow(IdouListBox, cells);
        IdouListBox->setCellAlignment(IdouListBox->LastIndex(), 7, Kit::ListBox::Align::Right);
    }
    for (const QStringList &cells : rows.brauz)
        addRow(BrauzListBox, cells);
    if (rows.hasTotal) {
        BrauzListBox->AddRow(QStringLiteral("-1"));
        const int r = BrauzListBox->LastIndex();
        BrauzListBox->setCell(r, 4, QStringLiteral("合"));
        BrauzListBox->setCell(r, 5, QStringLiteral("計"));
        BrauzListBox->setCell(r, 6, rows.incomeTotal);
        BrauzListBox->setCell(r, 7, rows.expenseTotal);
        BrauzListBox->setRowKeptLast(r, true);
    }

    DateValue now = DateValue::fromQDateTime(Platform::clock().now());
    CenterBtn->setText(DateModule::JikanKirisute(now) == DateModule::NowPagedate ? QStringLiteral("-")
                                                                                 : QStringLiteral("●"));
    // A page that could not be read (no page of the book was shown before
    // it) says so in place of its rows, and its diary is locked as for a
    // diary that cannot be read.
    showUnreadNote(!read);
    if (read) {
        ShowDiary(diary.found() ? diary.name : QString());
        shownPage_ = day;
        shownBook_ = operationDB::VededDB.databaseName();
    } else {
        LockDiary();
        forgetShownPage();
    }
    BtnCheck();
    DisplayDate(DateModule::NowPagedate);
    // Clearing the selection runs the hidden list's change handling even
    // when nothing was selected, so the balances follow the new page.
    BrauzListBox->setListIndex(-1);
    LoadBrauzToBrauzHyoji();
    return read;
}
