#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class frmAbout;
}

// The About box: the program's logo, name, version and disclaimer, the maker's address as
// a link, and a button that starts the system's information tool. Opened modally and built
// afresh for every opening: `frmAbout about; about.exec();`
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    void cmdOK_Click();
    void cmdSysInfo_Click();
    void lblCompany_Click();

    // Esc and the close box press OK, the box's cancel button.
    void reject() override;

private:
    void Form_Load();
    void FillAboutInfo();
    void LaunchSystemInfo();

    std::unique_ptr<Ui::frmAbout> ui;
};
