// The accounts tab of the chart-of-accounts window: the asset and liability
// lists, their buttons, display order, showing and hiding, the purge of
// unused accounts, the account editor's openers and the bulk re-derivation of
// card payments.
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVariant>
#include <algorithm>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "core/SiharaiModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BookWriterLock.h"
#include "storage/DateModuleGlobals.h"
#include "storage/operationDB.h"
#include "ui/common/HanyoMessage.h"
#include "ui/common/InputDateWindow.h"
#include "ui/common/ShownAfterDone.h"
#include "ui/entry/EditKouzaWindow.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/kit/ListBox.h"
#include "ui/settings/KamokuListData.h"
#include "ui/settings/SettingKanjoKamokuWindow.h"

using Align = Kit::ListBox::Align;
using Border = Kit::ListBox::Border;
using CellType = Kit::ListBox::CellType;

namespace {
void msg(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}

// Column 5 carries the amount it shows as its tag, so that the editor gets
// the amount itself and never a text parsed back.
qint64 shownAmount(Kit::ListBox *list, int row)
{
    return list->CellTag(row, 5).toLongLong();
}

// Whether the row's opening balance is stored as no whole number (it reads
// 計算不能): then that is said once and no editor opens on it.
bool balanceUnreadable(Kit::ListBox *list, int row)
{
    if (!TomekariApp::IsKeisanHuno(shownAmount(list, row)))
        return false;
    HanyoMessageModule::TotalOutOfRange();
    return true;
}

struct AccountLayout {
    int columns;
    const char *widths;
    int check; // the check-box column; name, start date and balance follow
};
// The opening balance shows whole however large, as every list's amounts
// do: the asset names and the liabilities' payment rules take the room
// left over and give it up to a wider balance.
const AccountLayout kSisan{10, "0,0,0,0,0,0,68,*,78,72", 6};
const AccountLayout kHusai{12, "0,0,0,0,0,0,0,68,102,78,59,*", 7};

void setUpAccountList(Kit::ListBox *list, const AccountLayout &l, const QStringList &headings)
{
    list->setColumnCount(l.columns);
    list->setColumnWidths(QLatin1String(l.widths));
    list->setColumnKeptWhole(l.check + 3, true);
    list->setDefaultRowHeight(int(AppearanceModule::GetDefaultRowHeight(16)));
    for (int c = 0; c < l.columns; ++c)
        list->setColumnAlignment(c, Align::Center);
    for (int i = 0; i < headings.size(); ++i)
        list->setHeading(l.check + i, headings[i]);
}
} // namespace

// ---- lists ----

void SettingKanjoKamokuWindow::LoadSisanKouza()
{
    setUpAccountList(LBSisan, kSisan,
                     {QStringLiteral("表示/非表示"), QStringLiteral("資産口座名"), QStringLiteral("開始日"),
                      QStringLiteral("開始残高")});
    LBSisan->DeleteAllRows();
    if (!operationDB::VededDB.isOpen()) {
        msg(QStringLiteral("資産口座取得失敗。DB接続できません。"));
        setListWhole(1, false);
        return;
    }
    // The currency's name and the first use are read in the same statement,
    // so that the list is read whole or not at all.
    QSqlQuery q(operationDB::VededDB);
    const QString sql =
        QStringLiteral("SELECT SisanID, Junban, Kamoku, Sakujo, TukaID, KaisiZandaka, "
                       "(SELECT Tuka FROM TukaKanri WHERE TukaKanri.TukaID = Sisan.TukaID LIMIT 1), %1 FROM Sisan %2"
                       "ORDER BY Junban, SisanID;")
            .arg(KamokuListData::FirstUseColumn(1, QStringLiteral("Sisan.SisanID")),
                 SakujoAri ? QString() : QStringLiteral("WHERE Sakujo IS NOT 1 "));
    if (!KamokuListData::RunListQuery(q, sql)) {
        setListWhole(1, false);
        return;
    }
    while (q.next()) {
        const qint64 id = operationDB::IntOf(q.value(0));
        const qint64 balance = TomekariApp::KingakuOfSql(q.value(5));
        LBSisan->AddRow(QString::number(id));
        const int r = LBSisan->LastIndex();
        LBSisan->setCell(r, 1, TomekariApp::zeroSet(quint64(operationDB::IntOf(q.value(1)))));
        LBSisan->setCell(r, 2, q.value(2).toString());
        LBSisan->setCell(r, 3, q.value(3).toString());
        LBSisan->setRowTag(r, KamokuListData::Held(q, {QStringLiteral("Sakujo"), QStringLiteral("KaisiZandaka"),
                                                       QStringLiteral("Junban")}));
        LBSisan->setCell(r, 4, q.value(6).toString());
        LBSisan->setCell(r, 5, App.AddCommas(balance, false));
        LBSisan->setCellTag(r, 5, balance);
        LBSisan->setCellType(r, 6, CellType::CheckBox);
        LBSisan->setCellCheck(r, 6, LBSisan->Cell(r, 3) != QLatin1String("1"));
        LBSisan->setCell(r, 7, LBSisan->Cell(r, 2));
        LBSisan->setCellAlignment(r, 7, Align::Left);
        LBSisan->setCell(r, 8, KamokuListData::FirstUseText(q.value(7)));
        LBSisan->setCell(r, 9, LBSisan->Cell(r, 5));
        LBSisan->setCellAlignment(r, 9, Align::Right);
        for (int c : {6, 7, 8})
            LBSisan->setCellBorderRight(r, c, Border::ThinDotted);
    }
    // Part of the accounts is never listed, reordered or hidden as all of them.
    const bool whole = operationDB::ReadToEnd(q);
    if (!whole)
        LBSisan->DeleteAllRows();
    setListWhole(1, whole);
}

void SettingKanjoKamokuWindow::LoadHusaiKouza()
{
    setUpAccountList(LBHusai, kHusai,
                     {QStringLiteral("表示/非表示"), QStringLiteral("負債口座名"), QStringLiteral("開始日"),
                      QStringLiteral("開始残高"), QStringLiteral("支払日等")});
    LBHusai->DeleteAllRows();
    if (!operationDB::VededDB.isOpen()) {
        msg(QStringLiteral("負債口座取得失敗。DB接続できません。"));
        setListWhole(2, false);
        return;
    }
    QSqlQuery q(operationDB::VededDB);
    const QString sql =
        QStringLiteral("SELECT HusaiID, Junban, Kamoku, Sakujo, TukaID, KaisiZandaka, KessaiKouzaID, HyojunSimeBi, "
                       "HyojunKessaiBi, (SELECT Tuka FROM TukaKanri WHERE TukaKanri.TukaID = Husai.TukaID LIMIT 1), "
                       "(SELECT Kamoku FROM Sisan WHERE Sisan.SisanID = Husai.KessaiKouzaID LIMIT 1), %1 FROM Husai "
                       "%2ORDER BY Junban, HusaiID;")
            .arg(KamokuListData::FirstUseColumn(2, QStringLiteral("Husai.HusaiID")),
                 SakujoAri ? QString() : QStringLiteral("WHERE Sakujo IS NOT 1 "));
    if (!KamokuListData::RunListQuery(q, sql)) {
        setListWhole(2, false);
        return;
    }
    while (q.next()) {
        const qint64 id = operationDB::IntOf(q.value(0));
        // A debt is stored negated; the list shows it as a positive amount.
        const qint64 balance = TomekariApp::KingakuSa(0, TomekariApp::KingakuOfSql(q.value(5)));
        const qint64 paying = operationDB::IntOf(q.value(6));
        LBHusai->AddRow(QString::number(id));
        const int r = LBHusai->LastIndex();
        LBHusai->setCell(r, 1, TomekariApp::zeroSet(quint64(operationDB::IntOf(q.value(1)))));
        LBHusai->setCell(r, 2, q.value(2).toString());
        LBHusai->setCell(r, 3, q.value(3).toString());
        LBHusai->setRowTag(r, KamokuListData::Held(q, {QStringLiteral("Sakujo"), QStringLiteral("KaisiZandaka"),
                                                       QStringLiteral("Junban")}));
        LBHusai->setCell(r, 4, q.value(9).toString());
        LBHusai->setCell(r, 5, App.AddCommas(balance, false));
        LBHusai->setCellTag(r, 5, balance);
        LBHusai->setCell(r, 6,
                         paying <= 0
                             ? QStringLiteral("-")
                             : KamokuListData::PaymentRuleText(operationDB::IntOf(q.value(7)),
                                                               operationDB::IntOf(q.value(8)), q.value(10).toString()));
        LBHusai->setCellType(r, 7, CellType::CheckBox);
        LBHusai->setCellCheck(r, 7, LBHusai->Cell(r, 3) != QLatin1String("1"));
        LBHusai->setCell(r, 8, LBHusai->Cell(r, 2));
        LBHusai->setCellAlignment(r, 8, Align::Left);
        LBHusai->setCell(r, 9, KamokuListData::FirstUseText(q.value(11)));
        LBHusai->setCell(r, 10, LBHusai->Cell(r, 5));
        LBHusai->setCellAlignment(r, 10, Align::Right);
        LBHusai->setCell(r, 11, LBHusai->Cell(r, 6));
        LBHusai->setCellAlignment(r, 11, Align::Left);
        for (int c : {7, 8, 9, 10})
            LBHusai->setCellBorderRight(r, c, Border::ThinDotted);
    }
    const bool whole = operationDB::ReadToEnd(q);
    if (!whole)
        LBHusai->DeleteAllRows();
    setListWhole(2, whole);
}

void SettingKanjoKamokuWindow::reloadList(qint64 kanjo)
{
    switch (kanjo) {
    case 1:
        LoadSisanKouza();
        break;
    case 2:
        LoadHusaiKouza();
        break;
    case 3:
        LoadSyuekiKamoku();
        break;
    case 4:
        LoadHiyoKamoku();
        break;
    default:
        break;
    }
}

bool SettingKanjoKamokuWindow::ListWhole(qint64 kanjo) const
{
    return kanjo >= 1 && kanjo <= 4 && listWhole_[size_t(kanjo - 1)];
}

void SettingKanjoKamokuWindow::setListWhole(qint64 kanjo, bool whole)
{
    if (kanjo < 1 || kanjo > 4)
        return;
    listWhole_[size_t(kanjo - 1)] = whole;
    Kit::ListBox *list = nullptr;
    QList<QPushButton *> buttons;
    switch (kanjo) {
    case 1:
        list = LBSisan;
        buttons = {BtnSisanTuika};
        break;
    case 2:
        list = LBHusai;
        buttons = {BtnHusaiTuika, BtnSiharaiMisaiIkkatu};
        break;
    case 3:
        list = LBSyueki;
        buttons = {BtnSyuekiTuika};
        break;
    default:
        // The palette follows the shown expense items: none is moved,
        // changed or reset on a list that was not read.
        list = LBHiyo;
        buttons = {BtnHiyoTuika, BtnGColorUp, BtnGColorDown, BtnGColorShuffle, BtnSetGraphSyokiColor};
        break;
    }
    list->setEnabled(whole);
    for (QPushButton *b : buttons)
        b->setEnabled(whole);
    BtnSeiriKouza->setEnabled(std::all_of(listWhole_.begin(), listWhole_.end(), [](bool w) { return w; }));
    if (!whole) {
        // The buttons that follow the selection follow the emptied list.
        switch (kanjo) {
        case 1:
            LBSisan_Change();
            break;
        case 2:
            LBHusai_Change();
            break;
        case 3:
            LBSyueki_Change();
            break;
        default:
            LBHiyo_Change();
            break;
        }
    }
}

void SettingKanjoKamokuWindow::refreshMain()
{
    EntryWindows::mainWindow().SizeAnbun();
    EntryWindows::mainWindow().CalkZandaka();
}

// ---- selection ----

void SettingKanjoKamokuWindow::accountsChange(Kit::ListBox *list, QPushButton *up, QPushButton *down,
                                              QPushButton *modify, QPushButton *show, QPushButton *hide)
{
    up->setEnabled(false);
    down->setEnabled(false);
    if (list->SelCount() != 1) {
        show->setEnabled(false);
        hide->setEnabled(false);
        show->setChecked(false);
        hide->setChecked(false);
        modify->setEnabled(false);
        return;
    }
    const int i = list->ListIndex();
    show->setEnabled(true);
    hide->setEnabled(true);
    modify->setEnabled(true);
    const bool hidden = list->Cell(i, 3) == QLatin1String("1");
    show->setChecked(!hidden);
    hide->setChecked(hidden);
    up->setEnabled(i > 0);
    down->setEnabled(i < list->ListCount() - 1);
}

void SettingKanjoKamokuWindow::LBSisan_Change()
{
    accountsChange(LBSisan, BtnSisanUp, BtnSisanDown, BtnSisanSyusei, BtnSisanHyouji, BtnSisanHihyouji);
}

void SettingKanjoKamokuWindow::LBHusai_Change()
{
    accountsChange(LBHusai, BtnHusaiUp, BtnHusaiDown, BtnHusaiSyusei, BtnHusaiHyouji, BtnHusaiHihyouji);
}

// ---- display order ----

// Moves the selected row to its neighbour's place in one transaction: every
// order it takes is written or none is.
void SettingKanjoKamokuWindow::moveRow(qint64 kanjo, Kit::ListBox *list, int step)
{
    const int s = list->ListIndex();
    if (s < 0 || (step < 0 && s <= 0) || (step > 0 && s >= list->ListCount() - 1))
        return;
    const int n = s + step;
    bool elsewhere = false;
    const QString error = KamokuListData::MoveJunban(kanjo, KamokuListData::ListedOrders(*list), s, n, &elsewhere);
    const KamokuListData::Exchanged moved = KamokuListData::SayNotExchanged(error, elsewhere);
    reloadAfterMove(kanjo, moved);
    // A move that did not happen leaves the selection where it was.
    list->setListIndex(moved == KamokuListData::Exchanged::Done ? n : s);
}

void SettingKanjoKamokuWindow::BtnSisanUp_Action()
{
    moveRow(1, LBSisan, -1);
}

void SettingKanjoKamokuWindow::BtnSisanDown_Action()
{
    moveRow(1, LBSisan, 1);
}

void SettingKanjoKamokuWindow::BtnHusaiUp_Action()
{
    moveRow(2, LBHusai, -1);
}

void SettingKanjoKamokuWindow::BtnHusaiDown_Action()
{
    moveRow(2, LBHusai, 1);
}

// ---- showing and hiding ----

// A box click follows the stored flag, not the box: a flag other than "1"
// (NULL included) counts as shown. A flag the book refuses brings the list
// back to what the book holds, so the box never shows a state it lacks.
void SettingKanjoKamokuWindow::flagByCheckBox(qint64 kanjo, Kit::ListBox *list, int checkColumn, int row, int column)
{
    if (column != checkColumn || row < 0 || row >= list->ListCount())
        return;
    const qint64 flag = list->Cell(row, 3) == QLatin1String("1") ? 0 : 1;
    if (!KanjoKamokuModule::DeleteHukkatuKanjoKamoku(kanjo, list->Cell(row, 0).toLongLong(), flag)) {
        list->setCellCheck(row, checkColumn, list->Cell(row, 3) != QLatin1String("1"));
        return;
    }
    showAgain(kanjo, FlagDoneWords(flag));
}

void SettingKanjoKamokuWindow::flagByButton(qint64 kanjo, Kit::ListBox *list, qint64 newFlag)
{
    const int s = list->ListIndex();
    if (s < 0)
        return;
    const bool hidden = list->Cell(s, 3) == QLatin1String("1");
    const bool acts = newFlag == 0 ? hidden : !hidden;
    if (acts) {
        if (!KanjoKamokuModule::DeleteHukkatuKanjoKamoku(kanjo, list->Cell(s, 0).toLongLong(), newFlag))
            return;
        showAgain(kanjo, FlagDoneWords(newFlag));
    } else if (kanjo <= 2) {
        return; // an account already in that state: nothing at all
    }
    if (s < list->ListCount())
        list->setListIndex(s);
}

QString SettingKanjoKamokuWindow::FlagDoneWords(qint64 sakujo)
{
    return sakujo == 1 ? QStringLiteral("非表示にしました。") : QStringLiteral("表示に戻しました。");
}

// A change kept in the book is said done when the lists it changed (and the
// main window's balances, for an account) cannot be read again after it.
void SettingKanjoKamokuWindow::showAgain(qint64 kanjo, const QString &done)
{
    Common::ShowAgainAfterDone(done, kanjo <= 2 ? QStringLiteral("口座の一覧と残高") : QStringLiteral("費目の一覧"),
                               [this, kanjo] {
                                   reloadList(kanjo);
                                   if (kanjo <= 2)
                                       refreshMain();
                               });
}

void SettingKanjoKamokuWindow::LBSisan_CellAction(int row, int column)
{
    flagByCheckBox(1, LBSisan, 6, row, column);
}

void SettingKanjoKamokuWindow::LBHusai_CellAction(int row, int column)
{
    flagByCheckBox(2, LBHusai, 7, row, column);
}

void SettingKanjoKamokuWindow::BtnSisanHyouji_Action()
{
    flagByButton(1, LBSisan, 0);
}

void SettingKanjoKamokuWindow::BtnSisanHihyouji_Action()
{
    flagByButton(1, LBSisan, 1);
}

void SettingKanjoKamokuWindow::BtnHusaiHyouji_Action()
{
    flagByButton(2, LBHusai, 0);
}

void SettingKanjoKamokuWindow::BtnHusaiHihyouji_Action()
{
    flagByButton(2, LBHusai, 1);
}

// ---- purging ----

// A deletion that was kept is said done once: the lists it changed are read
// again first, and a read that fails then is said in the same box, after
// what was deleted.
void SettingKanjoKamokuWindow::sayDoneAndReload(const QString &done, const std::function<void()> &reload)
{
    Common::ShowAgainAfterDone(done, QStringLiteral("口座・費目の一覧"), reload, true);
}

void SettingKanjoKamokuWindow::BtnSentakuHusaiSeiri_Action()
{
    const int s = LBHusai->ListIndex();
    if (s < 0)
        return;
    if (BookWriterLock::RefusesWrite(QStringLiteral("削除できませんでした。")))
        return;
    if (HanyoMessageModule::MsgHanyoBox(
            2, QStringLiteral("選択された負債口座が未使用であれば削除します。復元できません。"), QString(), QString(),
            QString(), QString(), QString()) != 1)
        return;
    // The use count and the deletion are one transaction; a failure of
    // either is said once, here, with its reason.
    QString failure;
    bool gone = false;
    const qint64 c = KanjoKamokuModule::DeleteMisiyouKamoku(2, LBHusai->Cell(s, 0).toLongLong(), LBHusai->Cell(s, 2),
                                                            &failure, &gone);
    if (gone)
        sayDoneAndReload(QStringLiteral("この負債口座は、一覧を表示した後に") + HanyoMessageModule::ElsewhereWords() +
                             QStringLiteral("削除されたか、変更されていたため、削除しませんでした。"),
                         [this] { LoadHusaiKouza(); });
    else if (c == 0)
        sayDoneAndReload(QStringLiteral("削除しました。"), [this] { LoadHusaiKouza(); });
    else if (c > 0)
        msg(QString::number(c) + QStringLiteral("件使用されているので削除できませんでした。"));
    else
        HanyoMessageModule::CommandFailed(QStringLiteral("何らかの理由で削除に失敗しました。"), failure);
}

void SettingKanjoKamokuWindow::BtnSeiriKouza_Action()
{
    const QString notDone = QStringLiteral("不使用口座費目整理ができませんでした。口座・費目は何も削除していません。");
    if (BookWriterLock::RefusesWrite(notDone))
        return;
    if (HanyoMessageModule::MsgHanyoBox(2,
                                        QStringLiteral("　口座及び費目設定について、非表示かつ不使用のものを削除します"
                                                       "。削除の取消はできませんのでご注意ください。"),
                                        QString(), QString(), QString(), QString(), QString()) != 1)
        return;
    // The four classes are purged in one transaction: a class that fails
    // undoes the others, and the summary only ever counts what was kept.
    qint64 n[4] = {0, 0, 0, 0};
    QString failure;
    {
        PostingDb::Savepoint sp;
        QSqlError e;
        if (!sp.ok())
            failure = sp.error();
        for (qint64 k = 1; failure.isEmpty() && k <= 4; ++k) {
            n[k - 1] = KanjoKamokuModule::DeleteAllMisiyouKamoku(k, false, &e);
            if (e.isValid())
                failure = operationDB::ErrorText(e);
        }
        if (failure.isEmpty() && !sp.release())
            failure = sp.error();
    }
    if (!failure.isEmpty()) {
        HanyoMessageModule::CommandFailed(notDone, failure);
        return;
    }
    const QChar cr(13);
    sayDoneAndReload(QStringLiteral("以下のとおり削除しました。") + cr + QStringLiteral("　資産口座：") +
                         QString::number(n[0]) + QStringLiteral("件") + cr + QStringLiteral("　負債口座：") +
                         QString::number(n[1]) + QStringLiteral("件") + cr + QStringLiteral("　収入費目：") +
                         QString::number(n[2]) + QStringLiteral("件") + cr + QStringLiteral("　支出費目：") +
                         QString::number(n[3]) + QStringLiteral("件"),
                     [this] {
                         LoadSisanKouza();
                         LoadHusaiKouza();
                         LoadHiyoKamoku();
                         LoadSyuekiKamoku();
                     });
}

// ---- the account editor ----

void SettingKanjoKamokuWindow::DoSyuseiSisan(bool BoolZandakaFocus)
{
    if (LBSisan->SelCount() != 1)
        return;
    const int r = LBSisan->ListIndex();
    if (balanceUnreadable(LBSisan, r))
        return;
    EditKouzaWindow::PrepareSyusei(1, LBSisan->Cell(r, 0).toLongLong(), LBSisan->Cell(r, 2),
                                   LBSisan->Cell(r, 3) == QLatin1String("1"), shownAmount(LBSisan, r), BoolZandakaFocus,
                                   LBSisan->RowTag(r).toMap())
        .showModal();
}

void SettingKanjoKamokuWindow::DoSyuseiHusai(bool BoolZandakaFocus)
{
    if (LBHusai->SelCount() != 1)
        return;
    const int r = LBHusai->ListIndex();
    if (balanceUnreadable(LBHusai, r))
        return;
    EditKouzaWindow::PrepareSyusei(2, LBHusai->Cell(r, 0).toLongLong(), LBHusai->Cell(r, 2),
                                   LBHusai->Cell(r, 3) == QLatin1String("1"), shownAmount(LBHusai, r), BoolZandakaFocus,
                                   LBHusai->RowTag(r).toMap())
        .showModal();
}

void SettingKanjoKamokuWindow::DoTuikaSisan()
{
    EditKouzaWindow::PrepareTuika(1).showModal();
}

void SettingKanjoKamokuWindow::DoTuikaHusai()
{
    EditKouzaWindow::PrepareTuika(2).showModal();
}

void SettingKanjoKamokuWindow::LBSisan_DoubleClick()
{
    if (LBSisan->SelCount() == 1)
        DoSyuseiSisan(false);
    else if (LBSisan->SelCount() == 0)
        DoTuikaSisan();
}

void SettingKanjoKamokuWindow::LBHusai_DoubleClick()
{
    if (LBHusai->SelCount() == 1)
        DoSyuseiHusai(false);
    else if (LBHusai->SelCount() == 0)
        DoTuikaHusai();
}

// ---- bulk outstanding payments ----

QString SettingKanjoKamokuWindow::SiharaiMisaiIkkatuSetumei() const
{
    const QString cr(QChar(13));
    return QStringLiteral("【") + BtnSiharaiMisaiIkkatu->text() + QStringLiteral("】") + cr + cr +
           QStringLiteral("　現在の負債口座設定に基づいて、支払未済データの一括登録を行います。") + cr +
           QStringLiteral("　通常は家計データの入力時に、支払未済データも自動登録されますが、") +
           QStringLiteral("支払未済管理機能実装前に入力された家計データについては当然、支払未済登録されていません。"
                          "それらを一括して登録することが本機能の目的です。") +
           QStringLiteral(
               "また、負債口座の「締め日」「支払口座設定」等の変更を行った際に、すでに登録済の支払未済データを"
               "変更後の設定に基づいて更新する、といったことも想定しています。") +
           cr + QStringLiteral("　まとめると、以下のような挙動をします。") + cr + cr +
           QStringLiteral("・　全ての負債口座に係る以下の家計データについて、支払未済データの登録、更新を行います。") +
           cr + QStringLiteral("　　　負債口座からの支出") + cr +
           QStringLiteral("　　　負債口座から他の口座（資産、負債）への入金") + cr +
           QStringLiteral("　　　負債口座への収入") + cr + cr +
           QStringLiteral("・　開始日が指定可能です（あまり古いデータを登録しても仕方ないので）。") + cr + cr +
           QStringLiteral("・　開始日以降の家計データについて、支払未済データが存在しないものを新たに登録します。") +
           cr + cr +
           QStringLiteral("・　支払未済データがすでに存在する取引については、現在の「締め日」「支払口座設定」等") + cr +
           QStringLiteral("　に基づいてデータを更新します。") + cr + cr +
           QStringLiteral("・　支払未済データが削除された取引については、改めて登録します。") + cr + cr +
           QStringLiteral("・　すでに支払い済みの取引が、改めて支払未済データに登録されることはありせん。");
}

void SettingKanjoKamokuWindow::BtnSiharaiMisaiIkkatu_MouseEnter()
{
    HanyoMessageModule::MsgHanyoSetumei(SiharaiMisaiIkkatuSetumei(), 610, 400);
}

void SettingKanjoKamokuWindow::BtnSiharaiMisaiIkkatu_MouseExit()
{
    HanyoSetumeiWindow::closeCurrent();
}

void SettingKanjoKamokuWindow::BtnSiharaiMisaiIkkatu_Action()
{
    HanyoSetumeiWindow::closeCurrent();
    if (BookWriterLock::RefusesWrite(
            QStringLiteral("支払未済データを一括更新できませんでした。何も変更していません。")))
        return;
    const DateValue chosen = DateModule::getInputDate(
        QStringLiteral("　指定日以降の取引（買い物等）について、支払未済データの一括登録、更新を行います。"
                       "一括登録等を開始する日付を入力してください。"),
        this, DateModule::NowPagedate, 180, 410);
    // A cancelled sheet answers the sentinel date.
    if (!(chosen < DateModule::unfixedDate))
        return;
    SiharaiModule::SetMatometeSiharaiData(DateModule::Get8KetaFromDate(chosen), QStringLiteral("99999999"), 0);
}
