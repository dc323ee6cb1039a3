// The yearly budget page headless: opened from its menu slot, a month and a
// year set through the amount dialog, a month's total re-split, the
// individual budgets deleted, the help texts and the monthly budget view.
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include "ReportsFixture.h"
#include "platform/Appearance.h"
#include "platform/Messages.h"
#include "storage/AppearanceModule.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "ui/common/AllPurposeKingakuWindow.h"
#include "ui/common/HanyoMessage.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"

namespace {

class NenkeiYosanTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        App.SimeTuki = 3;
        App.SimeBi = 0;
        App.nenkanWinWidth = 940;
        App.nenkanWinHeight = 600;
        showItems(2, 0); // 食費, 水道光熱費
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = CASE HiyoID WHEN 1 THEN 1000 ELSE 500 END"));
        Platform::recordedMessages().clear();
        Platform::scriptedQuestionAnswers().clear();
    }
    void TearDown() override
    {
        EXPECT_EQ(Kit::Script::end(), 0);
        Kit::Script::begin();
        ReportsTest::TearDown();
    }
    NenkeiWindow *openPage()
    {
        MainOpeners::openers().openNenYosan(2024);
        return qobject_cast<NenkeiWindow *>(Kit::windows().front());
    }
    static void click2(NenkeiWindow *w, int row, int column)
    {
        w->NYosanLB_CellClick(row, column);
        w->NYosanLB_CellClick(row, column);
    }
    static QStringList months(NenkeiWindow *w, int row)
    {
        QStringList m;
        for (int c = 5; c <= 17; ++c)
            m << w->NYosanLB->Cell(row, c);
        return m;
    }
    // Answers the amount dialog with text, keeping what it showed.
    static Kit::ModalStep answer(const QString &text, QString *question = nullptr, QString *preset = nullptr)
    {
        return [=](QDialog &d) {
            auto &k = static_cast<AllPurposeKingakuWindow &>(d);
            if (question)
                *question = k.QuestionStaticText->text();
            if (preset)
                *preset = k.GakuEditField->text() + QStringLiteral("|") + k.HojoEditField->text();
            return Kit::Script::typeAndPress(text, QStringLiteral("OK"))(d);
        };
    }
};

TEST_F(NenkeiYosanTest, SetResplitAndDeleteBudgets)
{
    NenkeiWindow *w = openPage();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("年間予算：2024年"));
    ASSERT_EQ(w->NYosanLB->ListCount(), 4);
    EXPECT_EQ(w->NYosanLB->Cell(0, 14), QStringLiteral("2025/1"));
    EXPECT_EQ(months(w, 3).first(), QStringLiteral("1,500"));

    // One month of 食費: April 2024 in column 5.
    w->NYosanLB_CellClick(1, 5);
    EXPECT_EQ(w->HelpStaticText->text(), QStringLiteral("2024年4月 食費の予算を設定します。"));
    Kit::Script::push(answer(QStringLiteral("1200")));
    w->NYosanLB_CellClick(1, 5);
    EXPECT_EQ(w->NYosanLB->Cell(1, 5), QStringLiteral("1,200"));
    EXPECT_EQ(w->NYosanLB->Cell(1, 3), QStringLiteral("05,17,"));
    EXPECT_EQ(w->NYosanLB->Cell(3, 5), QStringLiteral("1,700"));

    // The whole year of 水道光熱費: 100000 → 8,333 × 11 and 8,337.
    w->NYosanLB_CellClick(2, 17);
    EXPECT_EQ(w->HelpStaticText->text(), QStringLiteral("2024年 水道光熱費の年間予算を設定します。"));
    Kit::Script::push(answer(QStringLiteral("100000")));
    w->NYosanLB_CellClick(2, 17);
    EXPECT_EQ(months(w, 2), QStringList({"8,333", "8,333", "8,333", "8,333", "8,333", "8,333", "8,333", "8,333",
                                         "8,333", "8,333", "8,333", "8,337", "100,000"}));

    // Re-split January 2025's total of 9,333 (1,000 + 8,333) into 18,666.
    w->NYosanLB_CellClick(3, 14);
    EXPECT_EQ(w->HelpStaticText->text(),
              QStringLiteral("2025年1月 の予算額を設定します。入力された金額を各費目に配分します。"));
    QString question, preset;
    Kit::Script::push(answer(QStringLiteral("18666"), &question, &preset));
    w->NYosanLB_CellClick(3, 14);
    EXPECT_EQ(question, QStringLiteral("　2025年1月 の予算額を設定します。入力された金額を各費目に配分します。"
                                       "一ヶ月分の予算額を入力してください。"));
    EXPECT_EQ(preset.section(u'|', 0, 0).remove(u','), QStringLiteral("9333"));
    EXPECT_EQ(w->NYosanLB->Cell(1, 14), QStringLiteral("2,000"));
    EXPECT_EQ(w->NYosanLB->Cell(2, 14), QStringLiteral("16,666"));
    EXPECT_EQ(w->NYosanLB->Cell(3, 14), QStringLiteral("18,666"));

    // A negative total is refused and changes nothing.
    Kit::Script::push(answer(QStringLiteral("-5")));
    w->NYosanLB_CellClick(3, 14);
    ASSERT_FALSE(Platform::recordedMessages().isEmpty());
    EXPECT_EQ(Platform::recordedMessages().last().message, QStringLiteral("マイナスの予算設定はできません。"));
    EXPECT_EQ(w->NYosanLB->Cell(3, 14), QStringLiteral("18,666"));

    // Delete every individual budget of the year: 食費 April and January,
    // 水道光熱費's twelve months.
    Platform::scriptedQuestionAnswers() << 1;
    w->PBDelYosan_Action();
    ASSERT_FALSE(Platform::recordedQuestions().isEmpty());
    EXPECT_EQ(
        Platform::recordedQuestions().last().message,
        QStringLiteral("2024年各月（2024年4月〜2025年3月）の各費目に個別設定された予算を削除し、基準予算額に戻します。"
                       "取り消しできませんのでご注意下さい。"));
    EXPECT_EQ(Platform::recordedMessages().last().message, QStringLiteral("14件削除しました。"));
    EXPECT_EQ(months(w, 3).first(), QStringLiteral("1,500"));
    EXPECT_EQ(w->NYosanLB->Cell(1, 3), QString());
    Platform::scriptedQuestionAnswers() << 1;
    w->PBDelYosan_Action();
    EXPECT_EQ(Platform::recordedMessages().last().message, QStringLiteral("個別設定はありませんでした。"));
}

TEST_F(NenkeiYosanTest, ResplitPresetsInTheSubUnitMode)
{
    App.Gaika = true;
    const struct {
        qint64 total;
        const char *preset;
    } cases[] = {{123456, "1234|56"}, {5, "|05"}, {0, "|00"}};
    for (const auto &c : cases) {
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = CASE HiyoID WHEN 1 THEN ? ELSE 0 END"), {c.total});
        NenkeiWindow *w = openPage();
        ASSERT_TRUE(w);
        QString preset;
        Kit::Script::push([&preset](QDialog &d) {
            auto &k = static_cast<AllPurposeKingakuWindow &>(d);
            preset = k.GakuEditField->text() + QStringLiteral("|") + k.HojoEditField->text();
            return Kit::Script::press(QStringLiteral("Cancel"))(d);
        });
        click2(w, 3, 5);
        EXPECT_EQ(preset.remove(u','), QString::fromLatin1(c.preset)) << c.total;
        w->close();
    }
    App.Gaika = false;
}

// An item whose name can no longer be read: the help of its month and of its
// year is no help with the name blank, and each is said once.
TEST_F(NenkeiYosanTest, HelpOfAnItemThatCannotBeReadShowsNoName)
{
    NenkeiWindow *w = openPage();
    ASSERT_EQ(w->NYosanLB->Cell(1, 1), QStringLiteral("4"));
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    const QList<qint64> lost = DamagedChart::Unreadable(4, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    w->NYosanLB->setCell(1, 2, QString::number(lost.first()));
    Platform::recordedMessages().clear();
    for (const int column : {5, 17}) {
        w->HelpStaticText->setText(QStringLiteral("前の説明"));
        w->NYosanLB_CellClick(1, column);
        EXPECT_TRUE(w->HelpStaticText->text().isEmpty()) << column;
        EXPECT_EQ(shownThisTurn(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()}) << column;
    }
}

TEST_F(NenkeiYosanTest, HeadingOpensTheMonthlyBudgetView)
{
    NenkeiWindow *w = openPage();
    ASSERT_TRUE(w);
    w->NYosanLB_CellClick(0, 14);
    EXPECT_EQ(w->HelpStaticText->text(), QStringLiteral("2025年1月の月間予算画面を開きます。"));
    const QString help = w->HelpStaticText->text();
    w->NYosanLB_CellClick(0, 17); // no help text there
    EXPECT_EQ(w->HelpStaticText->text(), help);
    click2(w, 0, 14);
    auto *g = qobject_cast<GekkeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("月間予算：2025年1月"));
    EXPECT_EQ(g->page(), 2);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(NenkeiYosanTest, TotalRowTextContrastsWithItsBand)
{
    NenkeiWindow *w = openPage();
    ASSERT_TRUE(w);
    const int total = w->NYosanLB->ListCount() - 1;
    ASSERT_EQ(w->NYosanLB->Cell(total, 4), QStringLiteral("月額計"));
    // The fill a cell gets and the pen its text is drawn with.
    const auto paint = [w](int row, int column) {
        QImage img(8, 8, QImage::Format_RGB32);
        QPainter g(&img);
        Kit::CellPaint p{g, row, column, 8, 8, 0, 0, false};
        w->NYosanLB_CellBackgroundPaint(p);
        const QColor back = img.pixelColor(4, 4);
        EXPECT_FALSE(w->NYosanLB_CellTextPaint(p));
        return std::pair{back, g.pen().color()};
    };
    for (const bool dark : {false, true}) {
        Platform::setDarkAppearanceOverride([dark] { return dark; });
        AppearanceModule::SetSyokiColor(false);
        for (const int column : {4, 5, 17}) {
            const auto [back, pen] = paint(total, column);
            // As on the yearly table's expense total row.
            EXPECT_EQ(back, dark ? AppearanceModule::BackColorHusai : AppearanceModule::NenDeMojiColor)
                << dark << " " << column;
            EXPECT_EQ(pen, dark ? AppearanceModule::NenZanMojiColor : AppearanceModule::MainBackColor)
                << dark << " " << column;
        }
        // Item rows keep the main text colour on their light ground; the
        // selected total cell is yellow with the dark text of a mark.
        EXPECT_EQ(paint(1, 6).second, AppearanceModule::MainFontColor) << dark;
        w->NYosanLB_CellClick(total, 4);
        const auto [back, pen] = paint(total, 4);
        EXPECT_EQ(back, AppearanceModule::BackColorYellow) << dark;
        EXPECT_EQ(pen, AppearanceModule::TxtColorOnMark) << dark;
        w->NYosanLB_CellClick(0, 0);
    }
    Platform::setDarkAppearanceOverride([] { return false; });
    AppearanceModule::SetSyokiColor(false);
}

TEST_F(NenkeiYosanTest, AYearThatCannotBeFormedIsSetAfresh)
{
    // A standard budget written straight into the file, beyond what can be
    // typed: twelve of them leave the range.
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 5000000000000000000 WHERE HiyoID = 1"));
    NenkeiWindow *w = openPage();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->NYosanLB->Cell(1, 17), TomekariApp::KeisanHunoText());
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
    Platform::recordedMessages().clear();

    // The year's amount is asked from 0, not from a figure of the failed total.
    QString preset;
    w->NYosanLB_CellClick(1, 17);
    Kit::Script::push(answer(QStringLiteral("1200"), nullptr, &preset));
    w->NYosanLB_CellClick(1, 17);
    EXPECT_EQ(preset, QStringLiteral("0|"));
    EXPECT_EQ(months(w, 1).last(), QStringLiteral("1,200"));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
}

TEST_F(NenkeiYosanTest, LongBudgetsWidenThePageOnceWhateverItsHeight)
{
    // A budget of eleven figures a month: its year takes fourteen.
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 4612343360 WHERE HiyoID = 1"));
    NenkeiWindow *w = openPage();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->NYosanLB->Cell(1, 17), QStringLiteral("55,348,120,320"));
    const int least = w->width();
    EXPECT_GT(least, 940);
    EXPECT_LE(least, 1600);
    EXPECT_EQ(w->minimumWidth(), least);
    EXPECT_EQ(elidedCells(w->NYosanLB, 4), "");
    // Every pass keeps the width the figures took.
    for (const int height : {900, 1400, 600, 1200}) {
        w->resize(w->width(), height + w->height() - w->contentHeight());
        EXPECT_EQ(w->width(), least) << height;
        EXPECT_EQ(w->minimumWidth(), least) << height;
        EXPECT_EQ(elidedCells(w->NYosanLB, 4), "") << height;
    }
}

} // namespace

// 「５００。５」 in a book without decimals, OK pressed in a month's and in
// the year's amount dialog: one box says why at once, standing in front of
// the dialog, which is still open with what was typed; Cancel then says
// nothing more and stores nothing.
TEST_F(NenkeiYosanTest, ARefusedAmountIsSaidAtOKInFrontOfTheStillOpenDialog)
{
    NenkeiWindow *w = openPage();
    ASSERT_TRUE(w);
    HanyoMessageModule::InstallMessageWindow();
    const struct {
        const char *name;
        int column;
        bool subUnit;
        QString refusal;
    } cases[] = {
        {"a month", 5, false, QStringLiteral("この家計簿は補助単位（小数）を使わない設定のため")},
        {"the year", 17, false, QStringLiteral("この家計簿は補助単位（小数）を使わない設定のため")},
        {"a month in the sub-unit mode", 5, true, QStringLiteral("金額の「.」より左の欄には整数を入力してください。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        App.Gaika = c.subUnit;
        const QStringList before = months(w, 1);
        QString typedAfter;
        bool openAfter = false;
        int boxes = 0;
        QWidget *boxParent = nullptr;
        QDialog *editor = nullptr, *front = nullptr;
        QString said;
        bool editorOpenAtBox = false;
        Kit::Script::push([&](QDialog &d) {
            editor = &d;
            Kit::Script::typeText(d, 0, QStringLiteral("５００。５"));
            Kit::Script::pressButton(d, QStringLiteral("OK"));
            auto &k = static_cast<AllPurposeKingakuWindow &>(d);
            openAfter = AllPurposeKingakuWindow::current() == &k;
            typedAfter = k.GakuEditField->text();
            return Kit::Script::press(QStringLiteral("Cancel"))(d);
        });
        Kit::Script::push([&](QDialog &box) {
            ++boxes;
            boxParent = box.parentWidget();
            front = qobject_cast<QDialog *>(Kit::windows().front());
            editorOpenAtBox = AllPurposeKingakuWindow::current() == editor;
            said = static_cast<HanyoMsgWindow &>(box).Message->text();
            return Kit::Script::press(QStringLiteral("OK"))(box);
        });
        click2(w, 1, c.column);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes, 1);
        EXPECT_TRUE(said.startsWith(c.refusal)) << said.toStdString();
        EXPECT_EQ(boxParent, editor) << "the box belongs to the dialog";
        EXPECT_NE(front, editor) << "the box stands in front of it";
        EXPECT_TRUE(editorOpenAtBox);
        EXPECT_TRUE(openAfter);
        EXPECT_EQ(typedAfter, QStringLiteral("５００。５"));
        EXPECT_TRUE(Kit::Script::unexpected().isEmpty()) << Kit::Script::unexpected().join(u'|').toStdString();
        EXPECT_EQ(months(w, 1), before);
    }
    App.Gaika = false;
    Platform::setMessageService(nullptr);
}
