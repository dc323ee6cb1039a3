// 家計簿管理's 非表示 and 完全に削除, greyed for the book this program has
// open, say why: as their tip, and in a box when the greyed button is
// pressed. Another book's buttons say nothing of it.
#include "AppFixture.h"

#include <QMouseEvent>
#include <QPushButton>

#include "app/KakeiboKanriWindow.h"
#include "ui/kit/ListBox.h"

namespace {

// A press and release of the left button in the middle of the button, as the
// mouse gives them.
void press(QPushButton *b)
{
    const QPointF at(b->width() / 2.0, b->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &up);
    QCoreApplication::processEvents();
}

TEST_F(AppTest, TheGreyedHideAndDeleteOfTheOpenBookSayWhy)
{
    addBook(1, QStringLiteral("家計簿"), 1);
    addBook(2, QStringLiteral("旅行"), 2, 1);
    App.UserName = QStringLiteral("Kakeibo_0001");
    KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
    w.MakeList(true);
    ASSERT_EQ(w.SelectListBox->ListCount(), 2);

    const QString hideWhy = QStringLiteral(
        "開いている家計簿は、リストから非表示にできません。ほかの家計簿を開いてから非表示にしてください。");
    const QString deleteWhy =
        QStringLiteral("開いている家計簿は、完全に削除できません。ほかの家計簿を開いてから削除してください。");
    w.SelectListBox->setListIndex(0);
    EXPECT_FALSE(w.deleteBtn->isEnabled());
    EXPECT_FALSE(w.delPermBtn->isEnabled());
    EXPECT_EQ(w.deleteBtn->toolTip(), hideWhy);
    EXPECT_EQ(w.delPermBtn->toolTip(), deleteWhy);
    Platform::recordedMessages().clear();
    press(w.deleteBtn);
    EXPECT_EQ(shownMessages(), QStringList{hideWhy});
    Platform::recordedMessages().clear();
    press(w.delPermBtn);
    EXPECT_EQ(shownMessages(), QStringList{deleteWhy});

    // The hidden book, not open: 完全に削除 is there to press, 非表示 greyed
    // only because the book is hidden already, neither saying the open
    // book's why.
    Platform::recordedMessages().clear();
    w.SelectListBox->setListIndex(1);
    EXPECT_FALSE(w.deleteBtn->isEnabled());
    EXPECT_TRUE(w.delPermBtn->isEnabled());
    EXPECT_TRUE(w.deleteBtn->toolTip().isEmpty());
    EXPECT_TRUE(w.delPermBtn->toolTip().isEmpty());
    press(w.deleteBtn);
    EXPECT_TRUE(shownMessages().isEmpty());
    // No row selected: nothing to say.
    w.SelectListBox->setListIndex(-1);
    EXPECT_TRUE(w.deleteBtn->toolTip().isEmpty());

    w.CancelBtn->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
