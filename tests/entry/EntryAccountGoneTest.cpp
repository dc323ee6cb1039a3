// The entry form on an account another copy of the program deleted or hid
// since the form listed it: nothing is booked, and the box says the account
// was deleted or hidden elsewhere.
#include <QPushButton>

#include "EntryFixture.h"
#include "support/OtherCopy.h"
#include "ui/entry/EntryWindows.h"
#include "ui/kit/PopupMenu.h"

namespace {

// The fixture's typing, for the helper below.
struct Typing : EntryTest {
    using EntryTest::type;
};

// The form opened on its first account, which another copy then changes by
// change (bound to the account's ID), and 記帳 pressed with 100.
void bookAfterOtherCopy(const QString &change)
{
    EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
    InputWindow &w = *InputWindow::current();
    ASSERT_GE(w.PMenuKouza->ListIndex(), 0);
    const qint64 id = EntryWindows::IDAt(w.PMenuKakusiKouza, w.PMenuKouza->ListIndex());
    {
        OtherCopy other;
        ASSERT_TRUE(other.open());
        other.exec(change, {id});
    }
    Typing::type(w.KingakuEditField, QStringLiteral("100"));
    w.NyuryokuButton->click();
}

TEST_F(EntryTest, AnAccountDeletedElsewhereBooksNothingAndIsSaidSo)
{
    bookAfterOtherCopy(QStringLiteral("DELETE FROM Sisan WHERE SisanID = ?"));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("選択された口座は、ほかで（同じ家計簿を開いている別のプログ"
                                                          "ラムなどで）削除されたため、記帳できませんでした。")});
    EXPECT_TRUE(vededRows().isEmpty());
}

TEST_F(EntryTest, AnAccountHiddenElsewhereBooksNothingAndIsSaidSo)
{
    bookAfterOtherCopy(QStringLiteral("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = ?"));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("選択された口座は、ほかで（同じ家計簿を開いている別のプログ"
                                                          "ラムなどで）非表示にされたため、記帳できませんでした。")});
    EXPECT_TRUE(vededRows().isEmpty());
}

} // namespace
