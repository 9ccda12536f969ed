// The main window's reactions: one handler per event of its controls.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include <exception>

#include "formats/Cp1251.h"
#include "formats/NickFile.h"
#include "generation/AppError.h"
#include "generation/Messages.h"
#include "ui/AboutUnit.h"
#include "ui/Dialogs.h"
#include "ui/Gauge.h"
#include "ui/InputGroupBox.h"
#include "ui/NickListModel.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"
#include "ui/Unit1.h"
#include "ui/WindowTexts.h"

// Turns the signals of the window's controls into calls of the handlers below, which act on the
// letter field, the nick list, the rule files and the piece file. A click hands over its button as
// the sender, while the mode buttons and the rules check box answer to toggled, so a change made
// from code counts too. Key presses and committed text bound for the count box take another way,
// through eventFilter(). Each handler runs its body inside guarded(). The controls must exist
// before connectHandlers() is called, since it takes their pointers.
void TGenForm::connectHandlers()
{
    // The inner lambda copies the button and the member pointer, as both parameters are gone by
    // the time a click arrives.
    auto click = [this](QAbstractButton* b, void (TGenForm::*handler)(QObject*)) {
        connect(b, &QAbstractButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    click(CreatePlaceBtn, &TGenForm::CreatePlaceBtnClick);
    click(ClearPlaceBtn, &TGenForm::ClearPlaceBtnClick);
    // Index r holds the handler of row r + 1: checkRow[0] ticks row 1. The loop below runs to
    // gen::FieldRows, so a new row needs an entry in both arrays.
    static constexpr std::array checkRow{&TGenForm::CheckChecks1BtnClick, &TGenForm::CheckChecks2BtnClick,
                                         &TGenForm::CheckChecks3BtnClick, &TGenForm::CheckChecks4BtnClick,
                                         &TGenForm::CheckChecks5BtnClick, &TGenForm::CheckChecks6BtnClick,
                                         &TGenForm::CheckChecks7BtnClick};
    static constexpr std::array clearRow{&TGenForm::ClearChecks1BtnClick, &TGenForm::ClearChecks2BtnClick,
                                         &TGenForm::ClearChecks3BtnClick, &TGenForm::ClearChecks4BtnClick,
                                         &TGenForm::ClearChecks5BtnClick, &TGenForm::ClearChecks6BtnClick,
                                         &TGenForm::ClearChecks7BtnClick};
    for (int r = 0; r < gen::FieldRows; ++r) {
        click(CheckChecksBtns[r], checkRow[r]);
        click(ClearChecksBtns[r], clearRow[r]);
    }
    click(GenBtn, &TGenForm::GenBtnClick);
    click(ClearBtn, &TGenForm::ClearBtnClick);
    click(SaveBtn, &TGenForm::SaveBtnClick);
    click(OpKusBtn, &TGenForm::OpKusBtnClick);
    click(AddRBtn, &TGenForm::AddRBtnClick);
    click(ClearRBtn, &TGenForm::ClearRBtnClick);
    click(AboutBtn, &TGenForm::AboutBtnClick);

    // A mode button's handler runs for the button that becomes checked only.
    connect(UsuallyBtn, &QRadioButton::toggled, this, [this](bool on) {
        // Outside the test on purpose: it reads both buttons afresh, so whichever of the two
        // signals comes last leaves the tab stops right.
        updateModeTabStops();
        if (on)
            UsuallyBtnClick(UsuallyBtn);
    });
    connect(KusBtn, &QRadioButton::toggled, this, [this](bool on) {
        updateModeTabStops();
        if (on)
            KusBtnClick(KusBtn);
    });
    connect(RCheck, &QCheckBox::toggled, this, [this] { RCheckClick(RCheck); });
}

void TGenForm::updateModeTabStops()
{
    // StrongFocus takes Tab and click, ClickFocus the click alone, so Tab stops once at the pair,
    // on the checked button.
    for (QRadioButton* b : {UsuallyBtn, KusBtn})
        b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// Returning true swallows the event; whatever is not swallowed goes on to QWidget. The filter
// hears only objects that had it installed, in setupGenBox() and setupShortcutsAndMenus().
bool TGenForm::eventFilter(QObject* watched, QEvent* event)
{
    // An item view receives its mouse events at the viewport but its keys at the view itself,
    // hence the two different comparisons here and below.
    if (watched == NiksBox->view()->viewport() && niksListMouse(event))
        return true;
    const bool inList = watched == CountZarvoBox->view();
    if ((watched == CountZarvoBox || inList) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab moves the focus and Delete types nothing; in the open list,
        // Enter and Esc choose and close. Every other key with a character
        // goes through the key press handler, so that the open list does not
        // jump to a typed count either.
        const int k = key->key();
        const bool listKey = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape;
        // A key is swallowed when the handler alters its text: "5" comes back empty and is
        // stopped. An arrow key has no text, so empty equals empty and it passes.
        if (k != Qt::Key_Tab && k != Qt::Key_Backtab && !(inList && listKey) && key->text() != QStringLiteral("\x7f")
            && typedIntoCountBox(key->text()) != key->text())
            return true;
    }
    // Composed characters (dead keys, a compose key, an input method) come
    // as a committed text instead of key presses.
    if (watched == CountZarvoBox && event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        // The event is edited and passed on, not swallowed, so that the text line can still end
        // the composition. setCommitString() sets the replacement range to zero unless it is
        // given, so both values are handed back.
        if (!input->commitString().isEmpty())
            input->setCommitString(typedIntoCountBox(input->commitString()), input->replacementStart(),
                                   input->replacementLength());
    }
    return QWidget::eventFilter(watched, event);
}

// Feeds the text to the key press handler one Windows-1251 byte at a time, since that takes a
// single char, and gathers what is left in UTF-8 again.
QString TGenForm::typedIntoCountBox(const QString& text)
{
    QString kept;
    for (const char c : formats::fromUtf8(text.toStdString())) {
        // A copy, because the handler answers by writing to its argument.
        char typed = c;
        CountZarvoBoxKeyPress(CountZarvoBox, typed);
        if (typed != '\0')
            kept += QString::fromStdString(formats::toUtf8(std::string_view(&typed, 1)));
    }
    return kept;
}

void TGenForm::FormCreate(QObject*)
{
    guarded([&] {
        // Counting from 0, index 4 is "50" in 1, 5, 10, 20, 50, the same count setupGenBox() puts
        // in the text line.
        CountZarvoBox->setCurrentIndex(4);
        buildField();
    });
}

void TGenForm::CreatePlaceBtnClick(QObject*)
{
    guarded([&] { Field.create(CountSimSpin->value()); });
}

void TGenForm::ClearPlaceBtnClick(QObject*)
{
    guarded([&] { Field.untickAll(); });
}

// The digit in the name, the button's place from the top and the row given to Field are one
// number, counted from 1: button 5 stands beside the digits label.
void TGenForm::CheckChecks1BtnClick(QObject*)
{
    guarded([&] { Field.tickRow(1); });
}
void TGenForm::CheckChecks2BtnClick(QObject*)
{
    guarded([&] { Field.tickRow(2); });
}
void TGenForm::CheckChecks3BtnClick(QObject*)
{
    guarded([&] { Field.tickRow(3); });
}
void TGenForm::CheckChecks4BtnClick(QObject*)
{
    guarded([&] { Field.tickRow(4); });
}
void TGenForm::CheckChecks5BtnClick(QObject*)
{
    guarded([&] { Field.tickRow(5); });
}
void TGenForm::CheckChecks6BtnClick(QObject*)
{
    guarded([&] { Field.tickRow(6); });
}
void TGenForm::CheckChecks7BtnClick(QObject*)
{
    guarded([&] { Field.tickRow(7); });
}
void TGenForm::ClearChecks1BtnClick(QObject*)
{
    guarded([&] { Field.untickRow(1); });
}
void TGenForm::ClearChecks2BtnClick(QObject*)
{
    guarded([&] { Field.untickRow(2); });
}
void TGenForm::ClearChecks3BtnClick(QObject*)
{
    guarded([&] { Field.untickRow(3); });
}
void TGenForm::ClearChecks4BtnClick(QObject*)
{
    guarded([&] { Field.untickRow(4); });
}
void TGenForm::ClearChecks5BtnClick(QObject*)
{
    guarded([&] { Field.untickRow(5); });
}
void TGenForm::ClearChecks6BtnClick(QObject*)
{
    guarded([&] { Field.untickRow(6); });
}
void TGenForm::ClearChecks7BtnClick(QObject*)
{
    guarded([&] { Field.untickRow(7); });
}

void TGenForm::GenBtnClick(QObject*)
{
    // The generator, the clock and the last run's record are members, so they outlive a single
    // click.
    guarded([&] { gen::generate(*this, lcg_, *clock_, lastRun_); });
}

// Key is both question and answer: '\0' on return makes typedIntoCountBox() drop the character.
void TGenForm::CountZarvoBoxKeyPress(QObject*, char& Key)
{
    // The count is chosen from the list, never typed.
    guarded([&] { Key = '\0'; });
}

void TGenForm::RCheckClick(QObject*)
{
    guarded([&] {
        // Only the buttons follow the box; RFiles keeps its files when the rules are switched off.
        const bool on = RCheck->isChecked();
        AddRBtn->setEnabled(on);
        ClearRBtn->setEnabled(on);
    });
}

void TGenForm::KusBtnClick(QObject*)
{
    guarded([&] {
        if (KusBtn->isChecked())
            setPieceMode(true);
    });
}

void TGenForm::UsuallyBtnClick(QObject*)
{
    guarded([&] {
        if (UsuallyBtn->isChecked())
            setPieceMode(false);
    });
}

// Exactly one side accepts input at a time. The mode buttons sit in GenBox, outside the block
// switched off here, so the way back stays open. placeMenu() asks inputEnabled(), so the pattern
// menu goes with the field.
void TGenForm::setPieceMode(bool pieces)
{
    // The piece controls first, then the letter field's block.
    OpKusBtn->setEnabled(pieces);
    CountKusLabel->setEnabled(pieces);
    CountKusSpin->setEnabled(pieces);
    PlaceBox->setInputEnabled(!pieces);
}

void TGenForm::ClearBtnClick(QObject*)
{
    guarded([&] {
        NiksModel->clear();
        // The text line can hold typed text that is no item of the list, so it is emptied
        // separately.
        NiksBox->setEditText(QString());
    });
}

void TGenForm::SaveBtnClick(QObject*)
{
    guarded([&] {
        const std::optional<dialogs::SaveChoice> choice =
            dialogs::saveFileName(this, SaveDialogFileName, SaveDialogType);
        if (!choice)
            return;
        // Stored before the writing starts, so the choice is kept even if the save fails; a
        // cancelled dialog has returned above and changes neither.
        SaveDialogFileName = choice->path;
        SaveDialogType = choice->type;
        // Written beside the old file and renamed over it only once complete:
        // a failed save leaves an existing file as it was.
        formats::NickFileWriter writer(QFile::encodeName(choice->path).toStdString());
        std::string line;
        for (const std::string& nick : NiksModel->nicks()) {
            // A nick file takes the nick's own bytes through add(); the other type gets a UTF-8
            // line ended by '\n'.
            if (choice->type == dialogs::SaveType::NickFile) {
                writer.add(nick);
                continue;
            }
            line.clear();
            formats::appendUtf8(line, nick);
            line += '\n';
            writer.addBytes(line);
        }
        writer.commit();
    });
}

void TGenForm::AboutBtnClick(QObject*)
{
    guarded([&] {
        // main() hands the box over after the form is built, so the pointer can still be null; a
        // click then does nothing.
        if (AboutBox)
            AboutBox->ShowModal();
    });
}

// Gives nothing after No or when no file is picked. Only a picked path is remembered, so
// cancelling keeps the earlier one for the next dialog.
std::optional<QString> TGenForm::chooseFileToRead()
{
    // Only No stops: a question closed by its title bar goes on as Yes.
    if (dialogs::messageDlg(ui::msg::FileLockWarning, dialogs::Kind::Information, dialogs::mbYes | dialogs::mbNo)
        == dialogs::mrNo)
        return std::nullopt;
    std::optional<QString> path = dialogs::openFileName(this, OpenDialogFileName);
    if (path)
        OpenDialogFileName = *path;
    return path;
}

void TGenForm::AddRBtnClick(QObject*)
{
    guarded([&] {
        if (const std::optional<QString> path = chooseFileToRead())
            RFiles.add(QFile::encodeName(*path).toStdString());
    });
}

void TGenForm::ClearRBtnClick(QObject*)
{
    guarded([&] { RFiles.clear(); });
}

void TGenForm::OpKusBtnClick(QObject*)
{
    guarded([&] {
        const std::optional<QString> path = chooseFileToRead();
        if (!path)
            return;
        // Too few lines is reported as a result, not thrown, so it has to be tested here for the
        // user to hear of it.
        if (KusFile.load(QFile::encodeName(*path).toStdString()) == gen::PiecesFile::LoadResult::TooFewLines)
            dialogs::showMessage(gen::msg::TooFewPieces);
    });
}
