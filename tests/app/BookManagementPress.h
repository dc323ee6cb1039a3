#pragma once
// The book management window's button pressed on a book's row, as the user
// presses it: the window open on the list of books, the row of the book's
// file chosen, every question answered yes, and the window closed after.
//
// Header-only, like EntryMade.h.
#include <QCoreApplication>
#include <QPushButton>

#include "app/KakeiboKanriWindow.h"
#include "platform/Messages.h"
#include "ui/kit/ListBox.h"

inline void PressOnBook(const QString &file, QPushButton *KakeiboKanriWindow::*button)
{
    KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
    w.MakeList(true);
    for (int r = 0; r < w.SelectListBox->ListCount(); ++r)
        if (w.SelectListBox->Cell(r, 2) == file)
            w.SelectListBox->setListIndex(r);
    Platform::scriptedQuestionAnswers() = {1};
    (w.*button)->click();
    QCoreApplication::processEvents();
    Platform::scriptedQuestionAnswers().clear();
    w.CancelBtn->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
