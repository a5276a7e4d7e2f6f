#pragma once
// dlgChooseScenario: the scenario files of the scenarios folder with a preview
// of the selected one (title, description, ship table, small map) and the
// choice of PLAY or OBSERVE. Hands back sScenarioFileName (with
// sScenarioFolder for a file browsed to elsewhere), byGameMode and the
// previewed ScenarioData.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <vector>

#include "app/kit/modal_screen.h"
#include "app/shell/shell_env.h"
#include "files/record_io.h"

struct ScenarioRecord;

// The chooser's map of a scenario: hex dots, ship slot numbers in the fixed
// side colours and the map features.
class ScenarioMapView : public QWidget {
public:
    ScenarioMapView(const ScenarioRecord& rec, QWidget* parent);
    static QColor sideColour(int sideNumber);  // fixed colours of sides 1..4, white otherwise

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const ScenarioRecord& rec_;
};

class ScenarioChooser : public ModalScreen {
    Q_OBJECT
public:
    explicit ScenarioChooser(ShellEnv& env, QWidget* parent = nullptr);

    // One line of the ship table.
    struct ShipLine {
        QString number, className, facing;
        QColor colour;
    };
    const std::vector<ShipLine>& shipTable() const { return shipLines_; }

    QLabel* labHeader;
    QLabel* labScenarioName;
    QTextEdit* txtDescription;
    ScenarioMapView* Picture1;
    QListWidget* lbxScenarioFileList;
    QRadioButton* Option1[3];
    QPushButton *cmdLoadSelected, *cmdBrowse, *cmdCancel;

    static constexpr QRect kShipsBox{425, 260, 283, 368};

protected:
    void keyDown(int keyCode, int shiftMask) override;
    void finishing(int result) override;
    void closeRequested() override;
    void paintEvent(QPaintEvent* e) override;

private:
    void fillFileList();
    void subShowScenarioPreview();
    // `damage`, when not empty, is shown in place of the file's title and description.
    void showPreview(const ScenarioRecord& rec, const QString& damage);
    static QString damageNote(const QString& name, const recio::ReadStatus& read);
    void onLoadSelected();
    void onBrowse();
    void onCancel();

    ShellEnv& env_;
    std::vector<ShipLine> shipLines_;
};
