// The day page's ▲ buttons, pressed as the user presses them, open the entry
// windows on a new entry or, with a row of the page selected, on that row.
// With each read of the opening failing once in turn, the window offers the
// intact run's accounts, items and amount, or does not open, said once: a
// chart that could not be read is never offered as one without accounts.
#include <QLineEdit>
#include <memory>

#include "MainWindowFixture.h"
#include "support/EntryWindowsClose.h"
#include "support/ListedCells.h"
#include "support/PressedLabel.h"
#include "support/ReadSweep.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/entry/InputWindow.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"

namespace {

class EntryOpenerSweepTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        closeEntryWindows();
        MainWindowTest::TearDown();
    }
    // The row of the list that shows text in some cell; -1 when none does.
    static int rowShowing(const Kit::ListBox *lb, const QString &text)
    {
        for (int r = 0; r < lb->ListCount(); ++r)
            for (int c = 0; c < lb->ColumnCount(); ++c)
                if (lb->Cell(r, c) == text)
                    return r;
        return -1;
    }
};

// What an open entry window offers: its title, each popup's rows with the
// chosen one marked, and the amount; "(no window)" when none is open.
QString offered()
{
    const auto rows = [](const Kit::PopupMenu *p) {
        QStringList r;
        for (int i = 0; i < p->ListCount(); ++i)
            r << (i == p->ListIndex() ? QStringLiteral("*") : QString()) + p->List(i);
        return r.join(u',');
    };
    if (const InputWindow *e = InputWindow::current(); e && e->isVisible())
        return e->windowTitle() + u'|' + rows(e->PMenuKouza) + u'|' + rows(e->PMenuHimokuHiyo) + u'|' +
               rows(e->PMenuHimokuSyueki) + u'|' + e->KingakuEditField->text();
    if (const InPutYobaraiWindow *e = InPutYobaraiWindow::current(); e && e->isVisible())
        return e->windowTitle() + u'|' + rows(e->MotoPopupMenu) + u'|' + rows(e->SakiPopupMenu) + u'|' +
               e->GakuEditField->text() + QStringLiteral("|preview:") + listedCells(e->LBJikkougo);
    return QStringLiteral("(no window)");
}

TEST_F(EntryOpenerSweepTest, TheTrianglesOpenTheEntryWindowsOnWhatTheBookHoldsOrNotAtAll)
{
    addEntry(QStringLiteral("20240515"), 4, 1, 1200, 1, 1, QStringLiteral("お昼"));
    addEntry(QStringLiteral("20240515"), 1, 2, 3000, 1, 1, QStringLiteral("預け入れ"));
    MainWindow &w = openMain();
    const struct {
        const char *name;
        // The row of the page selected first, by the text it shows.
        const char *selected;
        bool transfer;
        const char *title;
    } cases[] = {
        {"income and expense, new", nullptr, false, "収入・支出の記帳"},
        {"income and expense, the selected row", "お昼", false, "収入・支出の修正"},
        {"transfer, new", nullptr, true, "口座入出金を記帳"},
        {"transfer, the selected row", "預け入れ", true, "口座入出金を修正"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c;
        c.setUp = [&] {
            showPage(w, DateValue(2024, 5, 15));
            Kit::ListBox *list = k.transfer ? w.IdouListBox : w.BrauzHyojiListBox;
            list->clearSelection();
            if (k.selected) {
                const int r = rowShowing(list, QString::fromUtf8(k.selected));
                ASSERT_GE(r, 0);
                list->selectRow(r);
            }
        };
        c.run = [&] {
            pressLabel(k.transfer ? w.OpenYobaraiButton : w.OpenInputButton);
            QCoreApplication::processEvents();
        };
        auto intact = std::make_shared<QString>();
        c.nothing = [] { return QStringLiteral("(no window)"); };
        c.result = [intact] {
            const QString r = offered();
            if (intact->isEmpty())
                *intact = r;
            return r;
        };
        c.tearDown = [] { closeEntryWindows(); };
        // A transfer's preview whose balances could not be counted stays
        // empty, said once; the window offers the rest as it is.
        c.alsoSound = [intact](const QString &r, const QStringList &boxes) {
            const QString preview = QStringLiteral("|preview:");
            return boxes.size() == 1 && r.endsWith(preview) &&
                   r == intact->left(intact->indexOf(preview) + preview.size());
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.startsWith(QString::fromUtf8(k.title))) << s.intactResult.toStdString();
    }
}

} // namespace
