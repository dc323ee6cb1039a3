#pragma once
// What the entry windows use of the main window: its mode flags, its day and
// transfer lists, where it stands on the screen, and the reload of the day
// page. The main window installs its own link at start-up; until then (and in
// tests that run the entry windows alone) the default link keeps the flags,
// moves the page date itself and reloads nothing.
#include <QRect>
#include <QtGlobal>
#include <memory>

namespace Kit {
class ListBox;
}

namespace EntryWindows {

class MainLink {
public:
    virtual ~MainLink() = default;

    // True while the income and expense window works (or is to be opened) in
    // modify mode on the entry selected in the day list; the same for the
    // transfer window and the transfer list.
    virtual bool BoolSyuseiSyusi() const { return syusi_; }
    virtual void setBoolSyuseiSyusi(bool on) { syusi_ = on; }
    virtual bool BoolSyuseiIdou() const { return idou_; }
    virtual void setBoolSyuseiIdou(bool on) { idou_ = on; }

    // The hidden list of the day's income and expense entries (column 0 the
    // VededDataID, -1 on the total row) and the list of the day's transfers
    // (column 0 the VededDataID); nullptr when there is no main window.
    virtual Kit::ListBox *BrauzListBox() { return nullptr; }
    virtual Kit::ListBox *IdouListBox() { return nullptr; }

    // The main window's frame on the screen, and where its lists stand inside
    // it (window coordinates).
    virtual QRect windowRect() const { return QRect(); }
    virtual int BrauzHyojiListBoxTop() const { return 0; }
    virtual QRect IdouListBoxRect() const { return QRect(); }
    virtual int ZanListBoxTop() const { return 0; }

    // Brings the main window to the front.
    virtual void Show() {}
    // Applies the main window's appearance, with the modify tint while a
    // modify flag is set.
    virtual void SetMainFont() {}
    // Moves the main window's keyboard focus to its day list.
    virtual void FocusBrauzListBox() {}
    virtual void BtnCheck() {}

    virtual void SaveDiary() {}
    virtual void LoadDayFile() {}
    virtual void OpenBrauz() {}
    // After a booking: stores the diary, reloads the day and shows its entries.
    void ReloadDayPage()
    {
        SaveDiary();
        LoadDayFile();
        OpenBrauz();
    }
    virtual void SelSyusiVededID(qint64 vededDataID) { Q_UNUSED(vededDataID); }
    virtual void CalkZandaka() {}
    virtual void SizeAnbun() {}

    // Page moves: step 1 day, 2 week, 3 month, 4 year, 5 the nearest page
    // with entries. The default moves DateModule::NowPagedate by itself.
    virtual void GoPrevNext(qint64 step, bool backward);
    virtual void GoToday();

private:
    bool syusi_ = false;
    bool idou_ = false;
};

// The link in force; a default link until one is installed.
MainLink &mainWindow();
// Takes ownership; nullptr restores the default link.
void setMainLink(std::unique_ptr<MainLink> link);

} // namespace EntryWindows
