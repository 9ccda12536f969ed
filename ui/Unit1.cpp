/*
 * Builds the main window in a fixed order and answers the run's calls through small adapters over
 * the controls, so the settings have no second copy here. Nicks go through appendNick() into the
 * list model, and setSelectedIndex() picks an item by its index. Field calls count rows and
 * positions from 1, while the control arrays count from 0.
 */
#include "ui/Unit1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "generation/AppError.h"
#include "ui/Appearance.h"
#include "ui/Dialogs.h"
#include "ui/Gauge.h"
#include "ui/InputGroupBox.h"
#include "ui/NickListModel.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"
#include "ui/WindowTexts.h"

TGenForm::TGenForm(QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("GenForm"));
    setWindowTitle(QString::fromUtf8(dialogs::AppTitle));
    setFont(appearance::formFont());
    setFixedSize(767, 303);
    setupPlaceBox();
    setupGenBox();
    connectHandlers();
    FormCreate(this);
    setupAccessibility();
    setupShortcutsAndMenus();
    setupTabOrder();
    updateModeTabStops();
    CreatePlaceBtn->setFocus();
}

TGenForm::~TGenForm() = default;

bool TGenForm::rulesOn() { return RCheck->isChecked(); }

std::int64_t TGenForm::count()
{
    // With no item selected the text is empty, fails to convert and ends in the same error as a
    // text that is no number.
    const int index = CountZarvoBox->currentIndex();
    const QString text = index < 0 ? QString() : CountZarvoBox->itemText(index);
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok) {
        std::string message(ui::msg::NotAnInteger);
        // The message must contain "%s"; without it find() returns npos and replace() throws
        // std::out_of_range.
        message.replace(message.find("%s"), 2, text.toStdString());
        throw gen::AppError(message);
    }
    return value;
}

gen::Mode TGenForm::mode() { return UsuallyBtn->isChecked() ? gen::Mode::Letters : gen::Mode::Pieces; }

int TGenForm::piecesPerNick() { return CountKusSpin->value(); }

void TGenForm::showMessage(std::string_view text) { dialogs::showMessage(text); }

void TGenForm::showError(std::string_view text) { dialogs::messageDlg(text, dialogs::Kind::Error, dialogs::mbOK); }

void TGenForm::setGaugeMax(std::int64_t max) { Gauge->setMaxValue(max); }

void TGenForm::setGaugeProgress(std::int64_t progress) { Gauge->setProgress(progress); }

void TGenForm::appendNick(std::string_view nick)
{
    // The combo box selects the first item put into an empty list; the
    // selection belongs to the end of the run, so take that back.
    const bool wasEmpty = NiksModel->rowCount() == 0;
    // Read before the append, because selecting the first item overwrites the edit line and
    // setCurrentIndex(-1) then empties it.
    const QString text = wasEmpty ? NiksBox->currentText() : QString();
    NiksModel->append(nick);
    if (wasEmpty && NiksBox->currentIndex() != -1) {
        NiksBox->setCurrentIndex(-1);
        NiksBox->setEditText(text);
    }
}

std::int64_t TGenForm::itemCount() { return NiksModel->rowCount(); }

void TGenForm::setSelectedIndex(std::int64_t index)
{
    // -1 means no selection: with 5 items, 0 to 4 are kept and 5 becomes -1.
    if (index < 0 || index >= itemCount())
        index = -1;
    // Setting the same index again would put the item's text over what was typed in the edit line.
    if (index != NiksBox->currentIndex())
        NiksBox->setCurrentIndex(static_cast<int>(index));
}

// Row 1, position 3 is Checks[0][2]; callers must keep both numbers at 1 or above and within the
// field's size.
bool TGenForm::ticked(int row, int pos) const { return Checks[row - 1][pos - 1]->isChecked(); }

void TGenForm::setTicked(int row, int pos, bool on) { Checks[row - 1][pos - 1]->setChecked(on); }

// isEnabledTo() leaves the state of PlaceBox itself out, so disabling the whole box does not make
// its check boxes read as disabled.
bool TGenForm::boxEnabled(int row, int pos) const { return Checks[row - 1][pos - 1]->isEnabledTo(PlaceBox); }

void TGenForm::setBoxEnabled(int row, int pos, bool on) { Checks[row - 1][pos - 1]->setEnabled(on); }

bool TGenForm::labelEnabled(int pos) const { return NumLabels[pos - 1]->isEnabledTo(PlaceBox); }

void TGenForm::setLabelEnabled(int pos, bool on) { NumLabels[pos - 1]->setEnabled(on); }
