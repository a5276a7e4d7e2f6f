#pragma once
// frmShipBuilder: the tool screen in which a ship class is designed and kept
// as a ship file. Every field of the file is an editable control; SAVE writes
// the controls to a file, LOAD fills them from one, the pickers take sound and
// picture names from their folders, the swatches take the weapon colours.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <optional>

#include "app/builders/builder_text.h"
#include "app/kit/modal_screen.h"
#include "app/kit/widgets.h"
#include "files/ship_file.h"

class Game;
class ICommonDialog;

// A text box that reports a double-click (the sound names).
class SoundNameBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class ShipBuilder : public ModalScreen {
    Q_OBJECT
public:
    ShipBuilder(Game& g, ICommonDialog& dialogs, QWidget* parent = nullptr);

    // Identity and picture.
    QLineEdit *TextName, *tbClassNum, *tbClassType;
    QComboBox* tbOriginRace;
    FramedPicture* picShip;
    WrapButton* cmdImageFile;
    QLineEdit* ImageNameTB;
    // Hull.
    QLineEdit *TextHull, *txtDamageChart, *tbLength, *tbWidth, *tbHeight, *tbWeight, *tbCargoUnits, *tbCargoCapacity;
    QCheckBox* chkLandingCapacity;
    // Equipment.
    QLineEdit *tbControlComputer, *tbTransStdCap, *tbTransStdNum, *tbTransCmbtCap, *tbTransCmbtNum, *tbTransEmerCap,
        *tbTransEmerNum, *tbTransLrgCargo, *tbCloakingType, *txtCloakPwrReq;
    // Other.
    QLineEdit *tbCrew, *tbPassengers, *tbTroops, *tbShuttlecraft;
    // Engines.
    QLineEdit *TextMaxPower, *TextMvRatPwr, *TextMvRatMv, *tbWarpEngineType, *tbWarpEngineNum, *tbWarpEnginePower,
        *txtStressChart1, *txtStressChart2, *tbMaxWarpCruising, *tbMaxWarpEmergency, *tbImpulseEngineType,
        *tbImpulseEnginePower;
    // Shields.
    QLineEdit *tbDeflectorShieldType, *TextShldRatPwr, *TextShldRatPts, *TextShieldMaxPwr;
    // Efficiency.
    QLineEdit *tbDefenseFactor, *tbWDF;
    // Sounds.
    QPushButton *cmdBeamSound, *cmdTorpSound, *cmdButtonSound, *cmdDamagedSound, *cmdDestroyedSound;
    SoundNameBox *txtBeamSound, *txtTorpSound, *txtButtonMain, *txtDamaged, *txtDestroyed;
    // Beams: two weapon types, sixteen mounts.
    std::array<QLineEdit*, 2> tbBeamType, tbBeamAcc, tbBeamMaxPwr, tbBeamPlus3, tbBeamPlus2, tbBeamOptRng;
    LabelButton* labBeamColor;
    std::array<QComboBox*, 16> cmbBeamType;
    std::array<QLineEdit*, 16> tbBeam_Bank;
    std::array<QCheckBox*, 16> CheckForwardArc, CheckPortArc, CheckStarbArc, CheckAftArc;
    // Torpedoes: two types, sixteen tubes.
    std::array<QLineEdit*, 2> tbTorp_Type, tbTorp_Acc, tbTorp_PwrReq, tbTorp_Dam;
    LabelButton* labTorpColor;
    std::array<QComboBox*, 16> cmbType;
    std::array<QCheckBox*, 16> CheckTorpForwardArc, CheckTorpPortArc, CheckTorpStarbArc, CheckTorpAftArc;
    // Main buttons.
    QPushButton *cmdSaveShip, *cmdLoadShip, *cmdExit;

    // A swatch's colour, and the value it stores (&H00BBGGRR with the top byte as read).
    static QColor swatchColour(const QLabel* swatch);
    static int32_t swatchValue(const QLabel* swatch);
    // The file name the shared dialog proposes next (the last one it returned).
    const QString& dialogFileName() const { return dialogFileName_; }
    // The colour the colour dialog opens with.
    const QColor& dialogColour() const { return dialogColour_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeRequested() override;

private:
    void buildScreen();
    void showDefaults();
    // The controls as a ship record; false with a description at the first control that does not convert.
    bool readControls(ShipFileRecord& rec, QString& error) const;
    // Fills every control from a record.
    void showRecord(const ShipFileRecord& rec);
    void showShipPicture(const std::string& iconName);
    void setSwatch(QLabel* swatch, const QColor& c);
    void setSwatch(QLabel* swatch, int32_t bgr);
    void emphasiseType(QComboBox* list);
    void watchArcs(const QCheckBox* key, std::initializer_list<QCheckBox*> row);

    void onSave();
    void onLoad();
    void onPickSound(QLineEdit* box, const QString& title);
    void onPlaySound(const QLineEdit* box);
    void onPickImage();
    void onPickColour(QLabel* swatch);
    void onExit();

    Game& g_;
    ICommonDialog& dialogs_;
    QString dialogFileName_;
    QColor dialogColour_ = Qt::black;
    buildertext::LoadedValues kept_;
};
