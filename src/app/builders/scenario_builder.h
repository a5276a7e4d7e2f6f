#pragma once
// frmScenarioBuilder: the tool screen in which a battle is composed: title and
// description, up to 20 ships (class, names, side, start hex and heading), up
// to 10 map features and the four side colours, saved as a scenario file. It
// works on the game's ScenarioData: the sides, positions, chosen classes and
// side colours follow the screen at once, the rest is copied by SAVE.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <array>

#include "app/builders/builder_text.h"
#include "app/kit/modal_screen.h"
#include "app/kit/widgets.h"
#include "files/ship_file.h"
#include "game/game.h"

class ICommonDialog;

// Picture1: the small map of the battlefield, painted from the record and the
// features being edited. The map field is 402 x 500; the row numbers stand in
// a margin right of it.
class ScenarioPreview : public QWidget {
public:
    ScenarioPreview(const ScenarioRecord& rec, const std::array<MapElementClass, 10>& features, QWidget* parent);

    static constexpr int kMapWidth = 402, kMarginWidth = 16, kHeight = 500;
    static constexpr int kRowNumberX = kMapWidth;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const ScenarioRecord& rec_;
    const std::array<MapElementClass, 10>& features_;
};

class ScenarioBuilder : public ModalScreen {
    Q_OBJECT
public:
    ScenarioBuilder(Game& g, ICommonDialog& dialogs, QWidget* parent = nullptr);

    QLineEdit* txtScenName;
    QPlainTextEdit* txtScenDescription;
    std::array<LabelButton*, 4> labSideHead, labSideColor;  // sides 1..4 at 0..3
    QComboBox *cmbMapElementID, *cmbMapElementFilename;
    QLineEdit *txbMapElementXPos, *txbMapElementYPos;
    QCheckBox *chkMapElementBlockMove, *chkMapElementBlockWpns;
    FramedPicture* imgMapElementThumbnail;
    std::array<QLabel*, 20> labRow;
    std::array<QComboBox*, 20> cmbSide, cmbShipFileName, cmbFacing;
    std::array<QLineEdit*, 20> ShipNameText, CaptNameText, Text3, Text4, txbWDF, txbDefense, txbCE;
    std::array<QLineEdit*, 4> txbTotalWDF_Side, txbTotalD_Side, txbTotalCE_Side;
    ScenarioPreview* Picture1;
    QPushButton *cmdClear, *cmdSave, *cmdLoad, *cmdExit;

    // The map features being edited, the default side colours and each row's factors.
    std::array<MapElementClass, 10> EditMapElements;
    std::array<int32_t, 4> lDefaultSideColor{};
    std::array<float, 20> sngShipWDF{}, sngShipDF{};
    // The ship classes and feature pictures offered.
    QStringList shipClasses, mapPictures;

    // A row's background colour, and the colour shown in a side's colour box (side 1..4 at 0..3).
    const QColor& rowColour(int row) const { return rowColour_[row]; }
    const QColor& totalsColour(int side) const { return totalsColour_[side]; }
    QColor sideBoxColour(int side) const;

    // The screen's operations.
    void subDrawMap();
    void subShowMapElement();
    void subColorShipRow(int row);
    void subUpdateShipFactors(int row);
    float fnGetShipWDF(int row) const;
    float fnGetShipDefenseFactor(int row) const;
    bool fnValidateScenario();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void finishing(int result) override;
    void closeRequested() override;

private:
    void buildScreen();
    void open();
    // LOAD's steps after reading the file; `refresh` adds each row's colouring and factors.
    void showScenario(bool refresh);
    void fillRecordFromScreen();
    ShipFileRecord readShipFile(int row, bool& found) const;
    void setRowText(QLineEdit* box, const QString& text);
    void keepFlagsWithTheirShip(int row);
    void reportDamagedShips();

    void onRowXChanged(int row);
    void onRowYChanged(int row);
    void onSideChanged(int row);
    void onClassChosen(int row);
    void onMapFileChosen();
    void onMapXLeft();
    void onMapYLeft();
    void onSideColourClicked(int side);
    void onSideHeadClicked(int side);
    void onSave();
    void onLoad();
    void onClear();
    void onExit();

    Game& g_;
    ICommonDialog& dialogs_;
    QString dialogFileName_;
    QColor dialogColour_ = Qt::black;
    buildertext::LoadedValues kept_;
    std::array<QColor, 20> rowColour_;
    std::array<QColor, 4> totalsColour_;
    std::array<QColor, 4> boxColour_;
    // Each row's class and side as LOAD showed them: the ship its objective flags belong to.
    std::array<QString, 20> flagClass_;
    std::array<int, 20> flagSide_{};
    bool showing_ = false;
    // Damaged ship files met while reading factors: reported once, notes not yet shown.
    mutable QSet<QString> damagedShips_;
    mutable QStringList damageNotes_;
};
