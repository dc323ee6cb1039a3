// Builders of the per-item detail window: the month or year detail of one
// item, the balance history of one account, the hidden item list and the
// moves between periods and items.
#include <QFrame>
#include <QLabel>
#include <QSqlQuery>

#include "core/DateModule.h"
#include "core/FindHistory.h"
#include "core/FindRun.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/DateModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/search/KamokuTukiWindow.h"

// Fills the detail window in one of two shapes: the entries of an income or expense item for a
// month or year, or the balance history of an account. The KT fields say what to show; both
// builders translate them into FindModule's globals, register this window in WinKamoTuki and let
// DoFind supply the rows. SakuseiNentuki sets up its own conditions from scratch, while
// SakuseiKikansiteiKouza needs PrepareZandakaRireki to have run before it. The arrow moves change
// the KT fields and call SakuseiNentuki again. A builder that fails closes the window and returns
// false, so its caller must not go on using the window.
void KamokuTukiWindow::nameFailed(const KanjoKamokuModule::Lookup &lookup)
{
    HanyoMessageModule::MsgHanyoBox(QStringLiteral("科目名を読み込めなかったため、明細を表示できませんでした。\r") +
                                    lookup.failureText());
    Kit::closeWindow(this);
}

bool KamokuTukiWindow::SakuseiNentuki()
{
    // The globals may still hold another search's conditions, so they are cleared before this
    // one's are set.
    FindModule::ResetFindProperties();
    FindModule::BoolKamoTuki = true;
    FindModule::BoolFindKasiKariRyouhou = true;
    FindModule::intFindKasiKariPLKanjo = KTKanjo;
    FindModule::intFindKasiKariPLKamoku = KTKamoku;
    FindModule::BoolFindKikanKaisi = true;
    FindModule::BoolFindKikanSyuryo = true;
    // The window is titled and labelled by the item: one whose name cannot
    // be read shows no detail.
    const KanjoKamokuModule::Lookup item = KanjoKamokuModule::LookupKamokuMei(KTKanjo, KTKamoku);
    if (item.failed()) {
        nameFailed(item);
        return false;
    }
    const QString name = item.name;
    // The budget is shown beside the rows and in them: one that cannot be
    // read shows no detail either.
    if (KTKanjo == 4) {
        // Only kanjo 4 has a budget. KTTuki goes in as it is, so 13 asks for the budget of the
        // whole year.
        const KanjoKamokuModule::Lookup budget = LookupHiyoYosan(KTKamoku, KTNen, KTTuki);
        if (budget.failed()) {
            HanyoMessageModule::MsgHanyoBox(
                QStringLiteral("予算を読み込めなかったため、明細を表示できませんでした。\r") + budget.failureText());
            Kit::closeWindow(this);
            return false;
        }
        KTYosan = budget.number;
    }
    // KTTuki 1 to 12 is a month, 13 the whole year. For 2024 and 4 the title ends in 2024年4月, for
    // 2024 and 13 in 2024年.
    const bool month = KTTuki < 13;
    QString title =
        QStringLiteral("費目別明細：") + name + QLatin1Char(' ') + QString::number(KTNen) + QStringLiteral("年");
    if (month) {
        FindModule::strFindKikanKaisi = DateModule::Get8KetaFromDate(DateModule::GetStartGatudo(KTNen, KTTuki));
        FindModule::strFindKikanSyuryo = DateModule::Get8KetaFromDate(DateModule::GetFinishGatudo(KTNen, KTTuki));
        title += QString::number(KTTuki) + QStringLiteral("月");
    } else {
        // The year runs between the bounds of the accounting year, which need not be January to
        // December.
        FindModule::strFindKikanKaisi = DateModule::Get8KetaFromDate(DateModule::GetStartNendo(KTNen));
        FindModule::strFindKikanSyuryo = DateModule::Get8KetaFromDate(DateModule::GetFinishNendo(KTNen));
    }
    // The item arrows step through this list: a window whose list cannot be
    // read shows no detail.
    if (LBKakusiKoumoku->ListCount() == 0 && !MakeKakusiKoumoku(KTKanjo, false)) {
        Kit::closeWindow(this);
        return false;
    }
    // Must be set before DoFind, which gets no window as an argument.
    FindModule::WinKamoTuki = this;
    LBMeisai->DeleteAllRows();
    // Runs before the header labels are touched, so they change only when the rows could be read.
    if (FindModule::DoFind(title, true, true, 0, true) < 0) {
        Kit::closeWindow(this);
        return false;
    }

    lblNen->setText(QStringLiteral("（%1年）").arg(KTNen));
    if (month) {
        lblGatu->resize(22, lblGatu->height());
        lblTuki->setText(QString::number(KTTuki));
        // The month number takes the space up to lblGatu: with x at 60 and 100 it becomes 40 wide.
        // The lower limit of 0 rules out a negative width.
        lblTuki->resize(std::max(0, lblGatu->x() - lblTuki->x()), lblTuki->height());
        lblGatu->show();
        lblNen->show();
    } else {
        // The year layout is built from right to left, and each label is sized before it is moved
        // because its width gives its position. With the right arrow at x 200, lblGatu starts at
        // 164 and lblTuki at 116, where the left arrow ends.
        lblGatu->resize(36, lblGatu->height());
        lblGatu->move(lblPrevOrNextNengetu[1]->x() - lblGatu->width(), lblGatu->y());
        lblGatu->setText(QStringLiteral("年度"));
        lblTuki->resize(48, lblTuki->height());
        lblTuki->move(lblGatu->x() - lblTuki->width(), lblTuki->y());
        // In the year view lblTuki carries the year, which is why lblNen is hidden and the menu of
        // lblTuki offers years.
        lblTuki->setText(QString::number(KTNen));
        lblPrevOrNextNengetu[0]->move(lblTuki->x() - lblPrevOrNextNengetu[0]->width(), lblPrevOrNextNengetu[0]->y());
        lblGatu->show();
        lblNen->hide();
    }
    lblHimoku->setText(name);
    // Kanjo 3 has no budget; the label is emptied as well as hidden.
    if (KTKanjo == 3) {
        LblYosan->hide();
        LblYosan->clear();
    } else if (KTKanjo == 4) {
        LblYosan->show();
        // A caption, not a cell: no budget reads 0.
        LblYosan->setText(QStringLiteral("予算：") + App.AddCommasInText(KTYosan));
    }
    const bool thisYear = DateModule::GetNendo(DateValue()) == KTNen;
    lblNen->setTextColor(thisYear ? AppearanceModule::MainFontColor : AppearanceModule::TxtColorKyoutyou);
    SetLabelIti();
    return true;
}

bool KamokuTukiWindow::SakuseiKikansiteiKouza()
{
    // The find properties are not reset here: the period set by PrepareZandakaRireki is already in
    // them and would be lost.
    FindModule::BoolKamoTuki = true;
    FindModule::BoolKouzaZandakaSuii = true;
    FindModule::intKouzaZandakaKanjo = KTKanjo;
    FindModule::intKouzaZandakaKamoku = KTKamoku;
    KTBoolKouzaZandakaSuii = true;
    // An end date must be present: it is used for the title and for the note below the list.
    const DateValue end = DateModule::GetDateFrom8keta(FindModule::strFindKikanSyuryo);
    QString name;
    // Accounts are kanjo 1 and 2. Kanjo 0 stands for all accounts together and has a fixed name,
    // so there is nothing to look up.
    if (KTKanjo == 1 || KTKanjo == 2) {
        const KanjoKamokuModule::Lookup account = KanjoKamokuModule::LookupKamokuMei(KTKanjo, KTKamoku);
        if (account.failed()) {
            nameFailed(account);
            return false;
        }
        name = account.name;
    } else if (KTKanjo == 0)
        name = QStringLiteral("全口座残高履歴");
    // A start bound means that the history was shortened to the row limit. It decides the title,
    // the caption of the opening row and the note below the list.
    const bool cut = FindModule::BoolFindKikanKaisi;
    const QString endText = DateModule::TomekariShortDate(end, QStringLiteral("."), true);
    QString title = QStringLiteral("残高履歴：") + name + QLatin1Char(' ');
    if (cut)
        title += DateModule::TomekariShortDate(DateModule::GetDateFrom8keta(FindModule::strFindKikanKaisi),
                                               QStringLiteral("."), true) +
                 QStringLiteral("から");
    title += endText + QStringLiteral("まで");
    FindModule::WinKamoTuki = this;

    LBMeisai->DeleteAllRows();
    LBMeisai->setColumnCount(17);
    // Row 0 is the opening balance. It goes in before the search, so the rows found start at index
    // 1.
    LBMeisai->AddRow(QString());
    // The list holds one row at this point, so the key is 800000001_0.
    LBMeisai->setCell(0, 1, QString::number(800000000 + LBMeisai->ListCount()) + QStringLiteral("_0"));
    LBMeisai->setCell(0, 7, QStringLiteral("800000000"));
    LBMeisai->setCell(0, 8, QStringLiteral("800000000"));
    LBMeisai->setCell(0, 14, QStringLiteral("-"));
    LBMeisai->setCell(0, 15, QStringLiteral("-"));
    LBMeisai->setCell(0, 16, App.AddCommas(KTKaisigaku, false));
    // Writes a date and caption into the opening row. It is used twice: with the start bound
    // before the search, and with the first row found after it.
    const auto dateOpening = [this](const DateValue &d, const QString &caption) {
        LBMeisai->setCell(0, 6, DateModule::Get8KetaFromDate(d));
        LBMeisai->setCell(0, 9, QString::number(d.Year()));
        LBMeisai->setCell(0, 10, QString::number(d.Month()));
        LBMeisai->setCell(0, 11, QString::number(d.Day()));
        LBMeisai->setCell(0, 12, DateModule::getYoubiSt(d.DayOfWeek(), 0));
        LBMeisai->setCell(0, 13, caption + QStringLiteral("時点残高"));
    };
    // A history from the beginning has no date to give for its opening balance.
    if (!cut) {
        for (int c = 9; c <= 12; ++c)
            LBMeisai->setCell(0, c, QStringLiteral("-"));
        LBMeisai->setCell(0, 13, QStringLiteral("開始時残高"));
    } else {
        // The opening balance is the one at the end of the day before the period: a start of
        // 20240401 gives 20240331.
        DateValue d = DateModule::GetDateFrom8keta(FindModule::strFindKikanKaisi);
        d.addDays(-1);
        dateOpening(d, DateModule::TomekariShortDate(d, QStringLiteral("/"), true));
    }
    if (FindModule::DoFind(title, true, true, 0, true) < 0) {
        Kit::closeWindow(this);
        return false;
    }

    // A history has no month or item to step through. The label handlers also take the hidden
    // lblPrevOrNextKamoku[0] as the sign of this view, so it has to stay hidden.
    for (QWidget *w : std::initializer_list<QWidget *>{lblPrevOrNextNengetu[0], lblPrevOrNextNengetu[1], Line2, lblTuki,
                                                       lblGatu, lblNen, lblPrevOrNextKamoku[0], lblPrevOrNextKamoku[1]})
        w->hide();
    lblHimoku->setText(name);
    if (KTKanjo == 1 || KTKanjo == 2 || KTKanjo == 0) {
        LblYosan->setText(KTKanjo == 1   ? QStringLiteral("（資産）")
                          : KTKanjo == 2 ? QStringLiteral("（負債）")
                                         : QStringLiteral("（資産・負債）"));
        LblYosan->setTextColor(KTKanjo == 1   ? AppearanceModule::NenIriMojiColor
                               : KTKanjo == 2 ? AppearanceModule::NenDeMojiColor
                                              : AppearanceModule::MainFontColor);
        LblYosan->show();
    }
    // The opening row is not an entry and is not counted.
    const qint64 n = LBMeisai->ListCount() - 1;
    // The English locale groups the digits with commas: 1234 becomes 1,234.
    const QString count = QLocale(QLocale::English).toString(n);
    if (!cut) {
        LblSitaHelp->setText(count + QStringLiteral(" 件"));
    } else {
        LblSitaHelp->setText(QStringLiteral("残高履歴上限設定に基づき、") + endText + QStringLiteral("から遡って") +
                             count + QStringLiteral(" 件だけ表示しています。"));
        // The first entry shown can be later than the start bound, so the opening row is dated
        // again to the day before it: 20240410 gives 20240409. Without entries the date set before
        // the search stays.
        if (n >= 1) {
            DateValue d = DateModule::GetDateFrom8keta(LBMeisai->Cell(1, 6));
            d.addDays(-1);
            dateOpening(d, DateModule::TomekariLongDate(d));
        }
    }
    SetLabelIti();
    return true;
}

bool KamokuTukiWindow::SakuseiZandakaRireki()
{
    bool summed = true;
    // Works the opening balance out anew from the kept end date and limit, and sets the period the
    // builder reads. The balance from the earlier build may no longer fit the entries.
    const qint64 opening = FindModule::PrepareZandakaRireki(KTKanjo, KTKamoku, KTRirekiEnd, KTRirekiJougen, &summed);
    if (!summed) {
        // Said by the sum: no history from a wrong opening balance.
        Kit::closeWindow(this);
        return false;
    }
    KTKaisigaku = opening;
    return SakuseiKikansiteiKouza();
}

bool KamokuTukiWindow::MakeKakusiKoumoku(qint64 kanjo, bool includeHidden)
{
    // Emptied first, so no early return leaves the items of another kanjo behind.
    LBKakusiKoumoku->DeleteAllRows();
    static const char *const tables[] = {"Sisan", "Husai", "Syueki", "Hiyo"};
    // Keeps the index into tables within 0 to 3. A kanjo without a table gives an empty list,
    // which counts as success.
    if (kanjo < 1 || kanjo > 4)
        return true;
    if (!operationDB::VededDB.isOpen())
        return true;
    // A table name cannot be a bound value, so it is taken from the fixed array above.
    const QString table = QString::fromLatin1(tables[kanjo - 1]);
    QSqlQuery q(operationDB::VededDB);
    // Both %1 marks are replaced by the one arg call: kanjo 4 gives SELECT HiyoID FROM Hiyo. IS
    // NOT 1 also keeps rows where Sakujo is NULL, which a plain <> would drop.
    const QString sql = QStringLiteral("SELECT %1ID FROM %1").arg(table) +
                        (includeHidden ? QStringLiteral(" ORDER BY Junban;")
                                       : QStringLiteral(" WHERE Sakujo IS NOT 1 ORDER BY Junban;"));
    if (!q.exec(sql)) {
        HanyoMessageModule::MsgHanyoBox(
            QStringLiteral("科目の一覧を読み込めなかったため、明細を表示できませんでした。\r") +
            operationDB::ErrorText(q.lastError()));
        return false;
    }
    while (q.next())
        LBKakusiKoumoku->AddRow(q.value(0).toString());
    // A read that broke off has been said.
    if (!operationDB::ReadToEnd(q)) {
        // Stepping through part of the list would skip items unnoticed.
        LBKakusiKoumoku->DeleteAllRows();
        return false;
    }
    return true;
}

void KamokuTukiWindow::IdouNengetu(qint64 direction)
{
    // In the year view only the year moves and KTTuki stays 13. Direction 0 goes back, any other
    // value forward.
    if (KTTuki == 13) {
        KTNen += direction == 0 ? -1 : 1;
    } else if (direction == 0) {
        if (KTTuki > 1) {
            KTTuki -= 1;
        } else {
            // Going back from January 2024 gives December 2023; the branch below does the reverse
            // after December.
            KTTuki = 12;
            KTNen -= 1;
        }
    } else {
        if (KTTuki < 12) {
            KTTuki += 1;
        } else {
            KTTuki = 1;
            KTNen += 1;
        }
    }
    SakuseiNentuki();
}

void KamokuTukiWindow::IdouHimoku(qint64 direction)
{
    // With no items there is nowhere to go, and n - 1 would be no valid row.
    const int n = LBKakusiKoumoku->ListCount();
    if (n == 0)
        return;
    // An item that is not in the list, such as one marked as deleted, is treated as if it were the
    // first row.
    int i = 0;
    for (int r = 0; r < n; ++r)
        if (LBKakusiKoumoku->Cell(r, 0).toLongLong() == KTKamoku) {
            i = r;
            break;
        }
    // Wraps round at both ends: with five items, forward from row 4 leads to row 0 and back from
    // row 0 to row 4.
    const int target = direction != 0 ? (i < n - 1 ? i + 1 : 0) : (i >= 1 ? i - 1 : n - 1);
    KTKamoku = LBKakusiKoumoku->Cell(target, 0).toLongLong();
    SakuseiNentuki();
}
