#pragma once
// A game for the report screens: the shell's screens over a temporary data
// folder, ships whose button sound exists, and helpers to read what a status
// page printed.
#include <QFile>
#include <QStringList>

#include "app/screens/status_report.h"
#include "shell_test_support.h"

namespace reporttest {

struct ReportFixture : shelltest::ShellFixture {
    ReportFixture() {
        QFile click(QString::fromStdString((data.path() / "Sounds" / "Click.wav").string()));
        click.open(QIODevice::WriteOnly);
        click.write("RIFF");
    }
    // A ship in play with a button sound, on `side`.
    ShipFixture ship(uint8_t id, uint8_t side = 0) {
        ShipFixture f(g, id);
        f.side(side).hull(40).power(30).moveRatio(1, 1).shieldRatio(1, 1).maxShield(15);
        f.ship().ButtonMainSound = "Click";
        f.ship().ClassName = "Lancer";
        return f;
    }
    // How many button clicks of the ships were played.
    int shipClicks() const {
        int n = 0;
        for (const auto& p : sound.played)
            if (p.find("Click.wav") != std::string::npos) ++n;
        return n;
    }
};

// The texts a status page printed at the left of `column` on weapon row `row`.
inline QStringList printedAt(StatusPage& page, QLabel* column, int row) {
    QStringList out;
    for (const auto& t : page.surface().printedAt(column->x(), row * 20 + modFormsShared::iWeaponRowTop))
        out << t.text;
    return out;
}

// The colour of the first text printed there (invalid when none).
inline QColor printedColourAt(StatusPage& page, QLabel* column, int row) {
    const auto t = page.surface().printedAt(column->x(), row * 20 + modFormsShared::iWeaponRowTop);
    return t.empty() ? QColor() : t.front().colour;
}

}  // namespace reporttest
