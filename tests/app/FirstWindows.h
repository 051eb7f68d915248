#pragma once

#include "app/frmOrvanta.h"
#include "dialogs/frmLeagueTable.h"
#include "dialogs/frmOdds.h"
#include "promo/frmAbout.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace AppTest {

// The program's first windows by a test row's name: "main" (with its tip panel and link label,
// keeping its settings in `iniPath`), "odds", "league" or "about"; null for any other name.
inline std::unique_ptr<QWidget> FirstWindow(const QString& name, const QString& iniPath) {
    if (name == QLatin1String("main"))
        return std::make_unique<frmOrvanta>([iniPath] { return iniPath; });
    if (name == QLatin1String("odds"))
        return std::make_unique<frmOdds>();
    if (name == QLatin1String("league"))
        return std::make_unique<frmLeagueTable>();
    if (name == QLatin1String("about"))
        return std::make_unique<frmAbout>();
    return nullptr;
}

} // namespace AppTest
