#pragma once
// A question that is a command's one word to the user (typed text that
// could not be stored, kept unless the user gives it up), counted as its box
// by the sweeps, which count the OK boxes: while a QuestionsAsBoxes lives,
// each question asked is recorded as a question and as a box with its
// message, and answered with the given button.
//
// Header-only, like ShownBoxes.h.
#include <memory>

#include "platform/Messages.h"

class QuestionsAsBoxes {
public:
    // 1 action, 2 cancel, 3 alternate, -1 Esc.
    explicit QuestionsAsBoxes(qint64 answer) { Platform::setMessageService(std::make_unique<Service>(answer)); }
    ~QuestionsAsBoxes() { Platform::setMessageService(nullptr); }
    QuestionsAsBoxes(const QuestionsAsBoxes &) = delete;
    QuestionsAsBoxes &operator=(const QuestionsAsBoxes &) = delete;

private:
    class Service : public Platform::MessageService {
    public:
        explicit Service(qint64 answer) : answer_(answer) {}
        void okBox(const Platform::MessageRecord &m) override { Platform::recordedMessages().append(m); }
        qint64 questionBox(const Platform::QuestionRecord &q) override
        {
            Platform::recordedQuestions().append(q);
            Platform::MessageRecord m;
            m.message = q.message;
            m.explanation = q.explanation;
            Platform::recordedMessages().append(m);
            return answer_;
        }

    private:
        qint64 answer_;
    };
};
