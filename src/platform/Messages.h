#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace Platform {

// The OK message box as the lower layers see it. The general dialogs install
// the real window at start-up; until then (and in tests of the lower layers)
// every message is recorded so that callers and tests can read it back.
struct MessageRecord {
    QString message;
    QString title;
    QString explanation;
    qint64 width = 440;
    qint64 height = 204;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void okBox(const MessageRecord &m) = 0;
};

MessageService &messages();
// Takes ownership; nullptr restores the recording service.
void setMessageService(std::unique_ptr<MessageService> s);

// Messages shown through the recording service since the last clear.
QList<MessageRecord> &recordedMessages();

} // namespace Platform

namespace HanyoMessageModule {
// The OK form of the general message box: shows the message modally and
// returns once the user has closed it. A width of 0 or less gives 440 and a
// height below 1 gives 204.
void MsgHanyoBox(const QString &message, const QString &title = QString(), const QString &explanation = QString(),
                 qint64 width = 440, qint64 height = 204);
} // namespace HanyoMessageModule
