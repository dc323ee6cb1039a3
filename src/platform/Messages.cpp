#include "platform/Messages.h"

#include <QDebug>

namespace Platform {
namespace {
class RecordingMessages : public MessageService {
public:
    void okBox(const MessageRecord &m) override
    {
        recordedMessages().append(m);
        qInfo().noquote() << "message:" << m.message;
    }
};

std::unique_ptr<MessageService> &slot()
{
    static std::unique_ptr<MessageService> s = std::make_unique<RecordingMessages>();
    return s;
}
} // namespace

QList<MessageRecord> &recordedMessages()
{
    static QList<MessageRecord> list;
    return list;
}

MessageService &messages() { return *slot(); }

void setMessageService(std::unique_ptr<MessageService> s)
{
    slot() = s ? std::move(s) : std::make_unique<RecordingMessages>();
}

} // namespace Platform

namespace HanyoMessageModule {
void MsgHanyoBox(const QString &message, const QString &title, const QString &explanation, qint64 width,
                 qint64 height)
{
    Platform::MessageRecord m{message, title, explanation, width <= 0 ? 440 : width, height < 1 ? 204 : height};
    Platform::messages().okBox(m);
}
} // namespace HanyoMessageModule
