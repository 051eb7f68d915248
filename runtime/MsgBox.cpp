#include "runtime/MsgBox.h"

#include "runtime/AppInfo.h"

#include <QMessageBox>

void MsgBox(const QString& prompt, int flags, const QString& title) {
    QMessageBox box;
    box.setWindowTitle(title.isNull() ? App::Title() : title);
    box.setText(prompt);
    box.setIcon((flags & vbInformation) != 0 ? QMessageBox::Information : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
