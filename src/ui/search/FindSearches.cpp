// The searches built directly on the request and the engine: the diary
// search, the monthly all-entries view and the balance history.
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

#include "core/DateModule.h"
#include "core/FindHistory.h"
#include "core/FindMakeWhere.h"
#include "core/FindRun.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/AppearanceModule.h"
#include "storage/FindModuleGlobals.h"
#include "storage/operationDB.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"
#include "ui/search/FindEngine.h"
#include "ui/search/FindEngineInternal.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/KamokuTukiWindow.h"

namespace FindModule {

namespace {

// Runs three kinds of search: diary days, optionally narrowed to days with matching ledger
// entries, the entries of one month, and the balance history. Conditions travel through
// FindModule's globals, not through arguments, so they must be in place before DoFind runs. A
// first diary search and its rerun share diaryRun; the rerun puts the kept request back first and
// refills the same window. When DoFind returns a negative count, the window being filled is
// closed. The balance history only prepares its opening balance here and leaves the rest to
// KamokuTukiWindow.
struct DiaryDay {
    QString code;
    QString text;
};

// The diary days holding word; false with the database's text in error when
// the diary cannot be read, false with error empty when the read broke off
// part-way (said already).
bool readDiary(const QString &word, QList<DiaryDay> &days, QString &error)
{
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    bool ok;
    if (word.isEmpty()) {
        // Without a word every diary row comes back, blank ones too; diaryRun skips those.
        ok = q.exec(QStringLiteral("SELECT Hiduke, Nikki FROM Diary ORDER BY Hiduke;"));
    } else {
        // The word is a bound pattern: % and _ in it keep their LIKE meaning.
        ok = q.prepare(QStringLiteral("SELECT Hiduke, Nikki FROM Diary WHERE like(?, Nikki) > 0 ORDER BY Hiduke;"));
        // ok carries a failed prepare or a failed exec to the single error exit below.
        if (ok) {
            // In the function form of LIKE the pattern is the first argument. The word "abc" is
            // bound as "%abc%" and so matches anywhere in the text.
            q.addBindValue(operationDB::TextParam(QStringLiteral("%") + word + QStringLiteral("%")));
            ok = q.exec();
        }
    }
    while (ok && q.next()) {
        QString text = q.value(1).toString();
        // Line breaks become a visible mark so that a diary of several lines fits in one list row.
        text.replace(QChar(13), QStringLiteral("⏎"));
        text.replace(QChar(10), QStringLiteral("⏎"));
        days.append({q.value(0).toString(), text});
    }
    // The loop above did not run in this case, so days is untouched.
    if (!ok) {
        error = operationDB::ErrorText(q.lastError());
        return false;
    }
    // A read that broke off has been said; error stays empty.
    if (!operationDB::ReadToEnd(q)) {
        // Half a result is dropped, so the caller cannot list it as the whole diary.
        days.clear();
        return false;
    }
    return true;
}

} // namespace

namespace {

// into: the window whose diary search runs again, its time kept; null: a
// new window.
bool diaryRun(const QString &word, bool combine, FindResultWindow *into)
{
    // The request as the search was given it (its days are set below, one
    // by one).
    FindResultRequest::Request request = FindResultRequest::Taken();
    // The kept request names no result window: on a rerun the window comes in as into.
    request.winFindResult.clear();
    // Emptied so that the test near the end can tell whether a DoFind of this run has filled it.
    JokenKarioki.clear();
    // Must come before readDiary, which searches only what is in the database.
    if (MainWindow *mw = MainWindow::current())
        mw->SaveDiary();

    if (!word.isEmpty()) {
        if (const QString refused = ContainsWordProblem(word); !refused.isEmpty()) {
            HanyoMessageModule::MsgHanyoBox(refused, QString(), QString(), 440, 204);
            return false;
        }
    }
    // The diary is read before a window is made or emptied: a failed read opens nothing and leaves
    // the rows of into as they were.
    QList<DiaryDay> days;
    QString error;
    if (!readDiary(word, days, error)) {
        if (!error.isEmpty())
            Internal::reportFailure(QStringLiteral("日記を検索できませんでした。"), error);
        return false;
    }

    FindResultWindow *w = into ? into : new FindResultWindow();
    // Taken before the next statement, which resets KeptRun and would lose the time of the first
    // run.
    const DateValue at = into ? into->KeptRun.at : DateValue::fromQDateTime(Platform::clock().now());
    w->KeptRun = FindResultWindow::Run();
    w->KeptRun.kind = FindResultWindow::Run::Kind::Diary;
    // This is the request as it stood before the loop below sets single days, so a rerun starts
    // from the same conditions.
    w->KeptRun.request = request;
    w->KeptRun.word = word;
    w->KeptRun.combine = combine;
    w->KeptRun.at = at;
    Kit::ListBox *lb = w->NikkiListBox;
    lb->DeleteAllRows();
    lb->setColumnCount(6);
    // Column 0 has no width: it carries the date code of the row without showing it.
    lb->setColumnWidths(QStringLiteral("0,46,23,23,36,"));
    const QStringList heads{QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日"), QStringLiteral("曜日"),
                            QStringLiteral("日記")};
    for (int i = 0; i < heads.size(); ++i) {
        // Headings start at column 1 because of that code column; heads[0] goes to column 1,
        // heads[4] to column 5.
        lb->setHeading(1 + i, heads[i]);
        lb->setColumnAlignment(1 + i, Kit::ListBox::Align::Center);
    }
    lb->setDefaultRowHeight(int(AppearanceModule::GetDefaultRowHeight(-1)));
    w->LeftArrowBtn->hide();
    w->CenterBtn->hide();
    w->RightArrowBtn->hide();

    for (const DiaryDay &day : days) {
        // Reached when no word was given: a row without text is no diary entry to list.
        if (day.text.isEmpty())
            continue;
        if (combine) {
            // Codes are compared as numbers and both bounds are inclusive. With a start of
            // 20240401, 20240331 is skipped and 20240401 is kept. Days outside the period cost no
            // DoFind.
            const qint64 n = day.code.toLongLong();
            if (BoolFindKikanKaisi && n < strFindKikanKaisi.toLongLong())
                continue;
            if (BoolFindKikanSyuryo && n > strFindKikanSyuryo.toLongLong())
                continue;
            // Narrows the ledger search to this one day; the other conditions stay as the user set
            // them. The day is kept only when the count is above zero.
            BoolFindKikanHiduke = true;
            strFindKikanHiduke = day.code;
            const qint64 found = DoFind(QString(), true, true, 0, true);
            if (found < 0) {
                // Shown by the search; a day that could not be counted is
                // not left out as if it had no entries.
                Kit::closeWindow(w);
                return false;
            }
            if (found == 0)
                continue;
        }
        const DateValue d = DateModule::GetDateFrom8keta(day.code);
        lb->AddRow(QStringList{day.code, QString::number(d.Year()), QString::number(d.Month()),
                               QString::number(d.Day()), DateModule::getYoubiSt(d.DayOfWeek(), 0), day.text});
        // The row just added is the last one; its index is needed for the cell formatting.
        const int r = lb->ListCount() - 1;
        lb->setCellAlignment(r, 5, Kit::ListBox::Align::Left);
        for (int c = 1; c <= 4; ++c)
            lb->setCellBorderRight(r, c, Kit::ListBox::Border::ThinDotted);
    }
    lb->show();

    // Counted after the filtering, so the title gives the days shown and not the days read.
    const QString n = QString::number(lb->ListCount());
    const QString time = DateModule::tomekariJihunbyo(at, QStringLiteral(":"));
    // Kept to find out at the end whether a rerun has changed the title.
    const QString before = w->windowTitle();
    if (!into)
        w->setWindowTitle(QStringLiteral("日記一覧（仮）"));
    Kit::ListBox *head = w->MidasiLB;
    head->DeleteAllRows();
    QString title;
    // The title holds the count and, except for the plain list, the time of the run. A word search
    // with three hits reads 日記検索結果：3件 followed by the time in brackets.
    if (combine) {
        head->AddRow(QStringLiteral("ーー日記欄ーー"));
        if (!word.isEmpty()) {
            head->AddRow(QStringLiteral("　検索語：") + word);
            title = QStringLiteral("日記検索結果（家計条件あり）：");
        } else {
            head->AddRow(QStringLiteral("　検索条件なし（日記欄に記載のあるページを検出）"));
            title = QStringLiteral("日記一覧（家計条件あり）：");
        }
        title += n + QStringLiteral("件（") + time + QStringLiteral("）");
    } else if (!word.isEmpty()) {
        head->AddRow(QStringLiteral("　検索語：") + word);
        title = QStringLiteral("日記検索結果：") + n + QStringLiteral("件（") + time + QStringLiteral("）");
    } else {
        head->hide();
        w->LabelJouken->hide();
        title = QStringLiteral("日記一覧：") + n + QStringLiteral("件");
    }
    if (!into) {
        // Uses the finished title, and w is passed along so that the new window is told apart from
        // an older one.
        Internal::closeOtherWithTitle(title, w);
        w->setWindowTitle(title);
    }

    if (combine) {
        head->AddRow(QStringLiteral("ーー家計欄ーー"));
        // Still empty when no day got as far as DoFind, for example when all lay outside the
        // period. One more search then supplies the condition text; its count does not matter,
        // only a failure does.
        if (JokenKarioki.isEmpty() && DoFind(QString(), true, true, 0, true) < 0) {
            Kit::closeWindow(w);
            return false;
        }
        Internal::fillHeader(head, JokenKarioki);
    }

    if (into) {
        // The same count gives the same title, and then the window menu is left alone. Otherwise
        // HenkouWinMenu names the title to use; when it returns none, the new title is set and the
        // menu is rebuilt.
        if (before != title) {
            const QString use = WindowModule::HenkouWinMenu(before, title);
            w->setWindowTitle(use.isEmpty() ? title : use);
            if (use.isEmpty())
                WindowModule::RemakeWinMenu(w);
        }
        w->SetSizeOfLBox();
        w->update();
        return true;
    }
    Kit::windows().bringToFront(w);
    // The menu is rebuilt once the window has its final title, and the entry is ticked by that
    // title afterwards.
    WindowModule::RemakeWinMenu(w);
    WindowModule::TukeruCheckWinMenu(w->windowTitle());
    w->SetSizeOfLBox();
    w->update();
    return true;
}

} // namespace

void DoFindFromDiary(const QString &word, bool combine)
{
    // The result is not needed: failures have been shown and no caller waits for the window.
    diaryRun(word, combine, nullptr);
}

bool DiaryRunAgain(FindResultWindow *w)
{
    // A copy, not a reference: diaryRun resets w->KeptRun before it stores the word again, and a
    // reference into it would by then read as empty.
    const FindResultWindow::Run run = w->KeptRun;
    FindResultRequest::Put(run.request);
    return diaryRun(run.word, run.combine, w);
}

bool DoGekkanHyoji(FindResultWindow *w, qint64 kind)
{
    // Clears the conditions of the previous search first; the lines below then set all that this
    // view needs.
    ResetFindProperties();
    BoolGekkan = true;
    BoolFindKikanKaisi = true;
    BoolFindKikanSyuryo = true;
    WinFindResult = w;
    // The bounds come from the program's own month reckoning, the one GetGatudo applies to today
    // further down, and not from the first and last calendar day.
    strFindKikanKaisi = DateModule::Get8KetaFromDate(DateModule::GetStartGatudo(w->GekkanNen, w->GekkanTuki));
    strFindKikanSyuryo = DateModule::Get8KetaFromDate(DateModule::GetFinishGatudo(w->GekkanNen, w->GekkanTuki));
    QString prefix = QStringLiteral("月間明細：");
    // Kinds 1 and 2 restrict the entries; another value shows them all under the plain title.
    if (kind == 1) {
        BoolOnlyAndAllSyusi = true;
        prefix = QStringLiteral("月間明細（収入・支出）：");
    } else if (kind == 2) {
        BoolOnlyAndAllSisanIdou = true;
        prefix = QStringLiteral("月間明細（口座入出金）：");
    }
    const QString title = prefix + QString::number(w->GekkanNen) + QStringLiteral("年") +
                          QString::number(w->GekkanTuki) + QStringLiteral("月");
    if (DoFind(title, false, false, 0, false) < 0) {
        // Shown by the search. The window cannot show the month it was
        // asked for, and the rows it holds are another month's.
        Kit::closeWindow(w);
        return false;
    }

    // Today is turned into its accounting month first, since GekkanNen and GekkanTuki are counted
    // that way.
    const DateValue now = DateModule::GetGatudo(DateValue::fromQDateTime(Platform::clock().now()));
    const bool current = now.Year() == w->GekkanNen && now.Month() == w->GekkanTuki;
    w->CenterBtn->setEnabled(!current);
    w->CenterBtn->setText(current ? QStringLiteral("-") : QStringLiteral("●"));
    return true;
}

void DoFindZandakaRireki(qint64 kanjo, qint64 kamokuID, const QString &endDate, qint64 maxRows)
{
    // Failure comes back in a flag because any number, 0 included, can be a true opening balance.
    bool summed = true;
    // Has to run before the window is built: SakuseiKikansiteiKouza reads the period from the
    // globals without setting it.
    const qint64 opening = PrepareZandakaRireki(kanjo, kamokuID, endDate, maxRows, &summed);
    if (!summed)
        return; // reported by the sum; no history from a wrong opening balance
    auto *w = new KamokuTukiWindow();
    w->KTKanjo = kanjo;
    w->KTKamoku = kamokuID;
    w->KTKaisigaku = opening;
    // The end date and the row limit are not used by this first build; SakuseiZandakaRireki passes
    // them on when the history is made again.
    w->KTRirekiEnd = endDate;
    w->KTRirekiJougen = maxRows;
    // On failure the window has already closed itself, so nothing is left to clean up.
    if (!w->SakuseiKikansiteiKouza())
        return;
    Kit::windows().bringToFront(w);
}

} // namespace FindModule
