#pragma once
// An entry made in the input window as the user makes one (an expense of
// the first account and item), the window closed after it: the plain write
// a test gives the open book.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "ui/entry/EntryWindows.h"
#include "ui/entry/InputWindow.h"
#include "ui/kit/PopupMenu.h"

inline void MakeEntry(const QString &amount)
{
    EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
    InputWindow *in = InputWindow::current();
    ASSERT_NE(in, nullptr);
    in->RBtnSyuuSi[1]->click();
    in->PMenuKouza->setListIndex(0);
    in->PMenuHimokuHiyo->setListIndex(0);
    in->KingakuEditField->setText(amount);
    in->NyuryokuButton->click();
    in->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
