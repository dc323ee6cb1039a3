#pragma once
// The entry windows' view of the day page (their modify flags, the day lists,
// the reload), routed to the open main window. The main window installs it
// when it is created and takes it back when it goes.
#include "ui/entry/EntryMainLink.h"

class MainWindowEntryLink : public EntryWindows::MainLink {
public:
    bool BoolSyuseiSyusi() const override;
    void setBoolSyuseiSyusi(bool on) override;
    bool BoolSyuseiIdou() const override;
    void setBoolSyuseiIdou(bool on) override;
    Kit::ListBox *BrauzListBox() override;
    Kit::ListBox *IdouListBox() override;
    QRect windowRect() const override;
    int BrauzHyojiListBoxTop() const override;
    QRect IdouListBoxRect() const override;
    int ZanListBoxTop() const override;
    void Show() override;
    void SetMainFont() override;
    void FocusBrauzListBox() override;
    void BtnCheck() override;
    void SaveDiary() override;
    void LoadDayFile() override;
    void OpenBrauz() override;
    void SelSyusiVededID(qint64 vededDataID) override;
    void CalkZandaka() override;
    void SizeAnbun() override;
    // The page moves by the step and is reloaded.
    void GoPrevNext(qint64 step, bool backward) override;
    void GoToday() override;
};
