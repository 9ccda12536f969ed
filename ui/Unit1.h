#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <exception>
#include <memory>
#include <optional>

#include "generation/LetterField.h"
#include "generation/PiecesFile.h"
#include "generation/Random.h"
#include "generation/RuleFiles.h"
#include "generation/Run.h"
#include "generation/RunHost.h"
#include "ui/Dialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPoint;
class QRadioButton;
class NickListModel;
class TAboutBox;
class TButton;
class TGauge;
class TInputGroupBox;
class TSpinEdit;

// The main window. Its controls hold the program's state: the run reads the
// settings from them and writes its effects to them through RunHost, and
// the letter field is the grid of check boxes itself, seen through
// FieldSwitches. Every handler shows a failure in the application's error
// box instead of letting it leave the handler.
class TGenForm : public QWidget, public gen::RunHost, public gen::FieldSwitches {
    Q_OBJECT

public:
    explicit TGenForm(QWidget* parent = nullptr);
    ~TGenForm() override;

    // The About window that AboutBtn shows; the form does not own it.
    void setAboutBox(TAboutBox* box) { AboutBox = box; }
    // Tests fix the seed of the runs.
    void setClock(gen::Clock& clock) { clock_ = &clock; }
    const gen::RunStats& lastRun() const { return lastRun_; }

    gen::LetterField& field() { return Field; }
    NickListModel& nicks() { return *NiksModel; }
    QString saveDialogFileName() const { return SaveDialogFileName; }
    dialogs::SaveType saveDialogType() const { return SaveDialogType; }
    QString openDialogFileName() const { return OpenDialogFileName; }

    // The components, by the names the handlers use.
    QLabel* CountSimLabel;
    TSpinEdit* CountSimSpin;
    TButton* CreatePlaceBtn;
    QLabel* SLatLabel;
    QLabel* GLatLabel;
    QLabel* SRusLabel;
    QLabel* GRusLabel;
    QLabel* NumLabel;
    QLabel* PrepLabel;
    QLabel* RndLabel;
    QLabel* NewNikLabel;
    TButton* GenBtn;
    QLabel* NumCharLabel;
    QLabel* CountGenLabel;
    QComboBox* NiksBox;
    TButton* ClearBtn;
    TButton* ClearPlaceBtn;
    std::array<TButton*, gen::FieldRows> CheckChecksBtns;  // CheckChecks1Btn ..
    std::array<TButton*, gen::FieldRows> ClearChecksBtns;  // ClearChecks1Btn ..
    QComboBox* CountZarvoBox;
    TInputGroupBox* PlaceBox;
    TInputGroupBox* GenBox;
    QRadioButton* UsuallyBtn;
    QRadioButton* KusBtn;
    TButton* SaveBtn;
    TButton* AddRBtn;
    TButton* OpKusBtn;
    QCheckBox* RCheck;
    QLabel* CountKusLabel;
    TSpinEdit* CountKusSpin;
    TButton* AboutBtn;
    TGauge* Gauge;
    TButton* ClearRBtn;

    // The letter field's controls, rows and positions counted from 0 here.
    std::array<std::array<QCheckBox*, gen::FieldPositions>, gen::FieldRows> Checks{};
    std::array<QLabel*, gen::FieldPositions> NumLabels{};

    // Handlers, named after the events that call them.
    void CreatePlaceBtnClick(QObject* Sender);
    void FormCreate(QObject* Sender);
    void ClearBtnClick(QObject* Sender);
    void SaveBtnClick(QObject* Sender);
    void GenBtnClick(QObject* Sender);
    void ClearPlaceBtnClick(QObject* Sender);
    void CheckChecks1BtnClick(QObject* Sender);
    void CheckChecks2BtnClick(QObject* Sender);
    void CheckChecks3BtnClick(QObject* Sender);
    void CheckChecks4BtnClick(QObject* Sender);
    void CheckChecks5BtnClick(QObject* Sender);
    void CheckChecks6BtnClick(QObject* Sender);
    void CheckChecks7BtnClick(QObject* Sender);
    void ClearChecks1BtnClick(QObject* Sender);
    void ClearChecks2BtnClick(QObject* Sender);
    void ClearChecks3BtnClick(QObject* Sender);
    void ClearChecks4BtnClick(QObject* Sender);
    void ClearChecks5BtnClick(QObject* Sender);
    void ClearChecks6BtnClick(QObject* Sender);
    void ClearChecks7BtnClick(QObject* Sender);
    void CountZarvoBoxKeyPress(QObject* Sender, char& Key);
    void RCheckClick(QObject* Sender);
    void KusBtnClick(QObject* Sender);
    void UsuallyBtnClick(QObject* Sender);
    void OpKusBtnClick(QObject* Sender);
    void AddRBtnClick(QObject* Sender);
    void AboutBtnClick(QObject* Sender);
    void ClearRBtnClick(QObject* Sender);
    // Context menus and their commands, and the window's shortcuts.
    void NiksBoxContextPopup(QObject* Sender, const QPoint& MousePos);
    void PlaceBoxContextPopup(QObject* Sender, const QPoint& MousePos);
    void CopyAllNiksClick(QObject* Sender);
    void CopyPatternClick(QObject* Sender);
    void PastePatternClick(QObject* Sender);

    // The menus as the handlers above show them; `source` is the nick list's
    // text line or its drop-down list. No field menu outside letter mode.
    std::unique_ptr<QMenu> niksMenu(QWidget* source, const QPoint& pos);
    std::unique_ptr<QMenu> placeMenu();

    // gen::RunHost
    bool rulesOn() override;
    gen::RuleFiles& ruleFiles() override { return RFiles; }
    std::int64_t count() override;
    gen::Mode mode() override;
    const gen::LetterField& letterField() override { return Field; }
    gen::PiecesFile& piecesFile() override { return KusFile; }
    int piecesPerNick() override;
    void showMessage(std::string_view text) override;
    void showError(std::string_view text) override;
    void setGaugeMax(std::int64_t max) override;
    void setGaugeProgress(std::int64_t progress) override;
    void appendNick(std::string_view nick) override;
    std::int64_t itemCount() override;
    void setSelectedIndex(std::int64_t index) override;

    // gen::FieldSwitches over Checks and NumLabels.
    bool ticked(int row, int pos) const override;
    void setTicked(int row, int pos, bool on) override;
    bool boxEnabled(int row, int pos) const override;
    void setBoxEnabled(int row, int pos, bool on) override;
    bool labelEnabled(int pos) const override;
    void setLabelEnabled(int pos, bool on) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupPlaceBox();
    void setupGenBox();
    void setupTabOrder();
    void connectHandlers();
    void buildField();
    void setupAccessibility();
    void setupShortcutsAndMenus();
    // A shortcut's press of a button: as a click would, and only where one
    // could reach it.
    void pressByKey(TButton* button);
    // The right button in the open nick list shows the copy menu and never
    // chooses an item.
    bool niksListMouse(QEvent* event);
    // Radio buttons: only the checked one is a tab stop.
    void updateModeTabStops();
    // Runs each character of a typed text through CountZarvoBoxKeyPress and
    // gives back the characters it let through.
    QString typedIntoCountBox(const QString& text);
    // The enabled states of letter mode (false) or piece mode (true).
    void setPieceMode(bool pieces);
    // Asks whether to go on, then for a file to read; nothing if either
    // was refused.
    std::optional<QString> chooseFileToRead();
    // Runs a handler's body; a failure ends it and shows the error box.
    template <class Body> void guarded(Body&& body);

    NickListModel* NiksModel;
    TAboutBox* AboutBox = nullptr;
    QString SaveDialogFileName;
    dialogs::SaveType SaveDialogType = dialogs::SaveType::NickFile;  // kept for the session, as the path
    QString OpenDialogFileName;

    // Program-wide values beside the controls.
    gen::LetterField Field{*this};
    gen::RuleFiles RFiles;
    gen::PiecesFile KusFile;
    gen::Lcg lcg_;
    gen::SystemClock systemClock_;
    gen::Clock* clock_ = &systemClock_;
    gen::RunStats lastRun_;
};

template <class Body> void TGenForm::guarded(Body&& body)
{
    // An exception must not leave a handler into Qt's event loop.
    try {
        body();
    } catch (const std::exception& e) {
        dialogs::showAppError(e.what());
    }
}
