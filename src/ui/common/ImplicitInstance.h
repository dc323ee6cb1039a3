#pragma once
#include <QDialog>

namespace Common {

// The one instance of a general dialog, reached by its class: the first use
// builds it (and so runs its open step) and the close discards it, so that
// the next use starts from the design again. A closed dialog is detached at
// once, even though Qt deletes it only later.
template <class T> class ImplicitInstance {
public:
    static T &instance()
    {
        return instance([](T &) {});
    }
    // The same, running opened on a newly built instance once it is the
    // instance, so that the open step already finds it through current().
    template <class Opened> static T &instance(Opened opened)
    {
        if (!slot()) {
            slot() = new T();
            opened(*slot());
        }
        return *slot();
    }
    // The open instance, or nullptr.
    static T *current() { return slot(); }

protected:
    static void detach(const T *self)
    {
        if (slot() == self)
            slot() = nullptr;
    }

private:
    static T *&slot()
    {
        static T *p = nullptr;
        return p;
    }
};

} // namespace Common
