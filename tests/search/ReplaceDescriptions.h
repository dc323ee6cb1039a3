#pragma once
// 置換 of the income and expense hits from a result window's button: every
// description replaced by 置換後, the question answered yes.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Messages.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/TikanDialogs.h"

inline void replaceDescriptions(FindResultWindow *w)
{
    Kit::Script::push([](QDialog &d) {
        auto &rep = static_cast<InputTikanSyusiWindow &>(d);
        rep.ContentRepCB->setChecked(true);
        rep.ContentRepEF->setText(QStringLiteral("置換後"));
        rep.CBCheck();
        Platform::scriptedQuestionAnswers() << 1; // 置換しますか？
        rep.RepBtn_Action();
        return rep.result();
    });
    w->PBTikanSyusi->click();
}
