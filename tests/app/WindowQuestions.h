#pragma once
// Questions answered as the user answers the real window: the window comes
// up over the program's own (each of them losing its activation, which
// stores the diary and the memo), then the button is pressed; each question
// is recorded with the time it came.
#include <QCoreApplication>
#include <QDialog>
#include <QList>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>
#include <utility>

#include "platform/Messages.h"

class WindowQuestions : public Platform::MessageService {
public:
    explicit WindowQuestions(QList<qint64> answers) : answers_(std::move(answers)) {}
    void okBox(const Platform::MessageRecord &m) override { Platform::recordedMessages().append(m); }
    qint64 questionBox(const Platform::QuestionRecord &q) override
    {
        Platform::recordedQuestions().append(q);
        called.append(std::chrono::steady_clock::now());
        QDialog d;
        d.setWindowTitle(QStringLiteral("question"));
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        QCoreApplication::processEvents();
        d.hide();
        QCoreApplication::processEvents();
        return answers_.isEmpty() ? -1 : answers_.takeFirst();
    }
    QList<std::chrono::steady_clock::time_point> called;

private:
    QList<qint64> answers_;
};
