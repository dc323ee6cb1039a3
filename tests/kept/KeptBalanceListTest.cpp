/*
 * Checks the balance preview of a repayment across two windows. Opening balances go into the book
 * before the main window opens, the entry window then supplies the two accounts and the amount,
 * and the preview writes its result into the main window's list, where the test reads it back.
 */
#include <QLabel>
#include <QLineEdit>

#include "kept/KeptTransferPreview.h"
#include "main/MainWindowFixture.h"
#include "support/EntryWindowsClose.h"
#include "ui/entry/EntryWindows.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"

// The earlier preview on the real main window: the refill, then the two
// rows of the transfer rewritten and marked, the heading and widths; a
// second run gives the same list.
TEST_F(MainWindowTest, KeptPreviewRewritesTheMainBalanceList)
{
    // The card's debt is stored as a negative balance, but the list shows it as a positive 5,000.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
    execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = -5000 WHERE HusaiID = 1"));
    MainWindow &m = openMain();
    EntryWindows::OpenYobarai();
    InPutYobaraiWindow *w = InPutYobaraiWindow::current();
    ASSERT_NE(w, nullptr);
    w->MotoPopupMenu->setListIndex(0);
    w->SakiPopupMenu->setListIndex(3);
    w->GakuEditField->setText(QStringLiteral("3000"));

    // The second run must start from the book's balances again. Working on from the rewritten rows
    // would take the 3,000 off twice.
    for (int run = 0; run < 2; ++run) {
        Kept::CalcKariZan_bk(*w, m);
        // Collects the rows whose kind is a single character from "4" up, which leaves out the
        // ordinary kinds "1" and "2".
        QStringList marked;
        for (int r = 0; r < m.ZanListBox->ListCount(); ++r) {
            const QString kind = m.ZanListBox->Cell(r, 0);
            if (kind != QLatin1String("1") && kind != QLatin1String("2") && kind.size() == 1 &&
                kind >= QLatin1String("4"))
                marked << kind + QLatin1Char('|') + m.ZanListBox->Cell(r, 2) + QLatin1Char('|') +
                              m.ZanListBox->Cell(r, 3);
        }
        // Paying 3,000 lowers both: the purse from 10,000 to 7,000 and the debt from 5,000 to
        // 2,000.
        EXPECT_EQ(marked,
                  (QStringList{QStringLiteral("6|財布|10,000 → 7,000"), QStringLiteral("5|○○カード|5,000 → 2,000")}))
            << run;
        EXPECT_EQ(m.ZanListBox->Heading(3), QStringLiteral("残高：記帳前 → 記帳後"));
        EXPECT_EQ(m.ZanListBox->ColumnWidths(), QStringLiteral("0,32,40%,*,0"));
    }
    EXPECT_EQ(w->lblTo->text(), QStringLiteral("へ返済"));
    closeEntryWindows();
}
