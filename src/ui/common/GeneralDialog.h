#pragma once
#include <QDialog>
#include <QPointer>

#include "ui/common/ImplicitInstance.h"
#include "ui/kit/ModalAnswers.h"

namespace Common {

// A general dialog with one implicit instance that closes once: the close
// detaches the instance at once (Qt deletes it only later), any further close
// is ignored, and a dialog left in any other way than by its own buttons is
// answered as cancelled. The dialog's destructor detaches it as well, for an
// instance deleted without a close.
template <class T> class GeneralDialog : public QDialog, public ImplicitInstance<T> {
public:
    void done(int r) override
    {
        if (closed_)
            return;
        closed_ = true;
        ImplicitInstance<T>::detach(static_cast<T *>(this));
        QDialog::done(r);
    }

protected:
    GeneralDialog() = default;

    bool closed() const { return closed_; }
    // Shows the dialog through the modal-answer seam; when it was left some
    // other way than by its own buttons (a close by the window system, a
    // scripted step that only returns), `cancel` answers for it, so that no
    // answer of an earlier use is left standing. A dialog deleted on its close
    // is gone by the time the modal run returns (QDialog::exec deletes it
    // itself), and so was closed: nothing of it is touched then.
    template <class Cancel> int runModal(Cancel cancel, bool sheet = false)
    {
        const QPointer<QDialog> alive(this);
        const int r = Kit::execModal(*this, sheet);
        if (alive && !closed_)
            cancel();
        return r;
    }

private:
    bool closed_ = false;
};

} // namespace Common
