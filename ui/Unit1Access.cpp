// What assistive technology hears of the main window. Nothing here shows:
// the names and relations only tell a screen reader what each control is.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "ui/Gauge.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"
#include "ui/Unit1.h"

void TGenForm::setupAccessibility()
{
    // A box of the field has no caption: its row and column say what it is.
    const std::array<QLabel*, gen::FieldRows> rowLabels{SLatLabel, GLatLabel, SRusLabel, GRusLabel,
                                                        NumLabel,  PrepLabel, RndLabel};
    for (int r = 0; r < gen::FieldRows; ++r) {
        const QString rowName = rowLabels[r]->text().toLower();
        for (int p = 0; p < gen::FieldPositions; ++p)
            Checks[r][p]->setAccessibleName(QStringLiteral("Позиция %1: %2").arg(p + 1).arg(rowName));
        for (TButton* b : {CheckChecksBtns[r], ClearChecksBtns[r]})
            b->setAccessibleName(b->text() + QStringLiteral(": ") + rowName);
    }

    // A label whose buddy is a control names it; without a mnemonic in the
    // caption no shortcut comes with it.
    CountSimLabel->setBuddy(CountSimSpin);
    NewNikLabel->setBuddy(NiksBox);
    CountGenLabel->setBuddy(CountZarvoBox);
    CountKusLabel->setBuddy(CountKusSpin);
    for (QLabel* l : {CountSimLabel, NewNikLabel, CountGenLabel, CountKusLabel})
        l->buddy()->setAccessibleName(l->text());

    Gauge->setAccessibleName(Gauge->toolTip());
    GenBtn->setAccessibleDescription(GenBtn->toolTip() + QStringLiteral(" (F5, Ctrl+Enter)"));
    SaveBtn->setAccessibleDescription(SaveBtn->toolTip() + QStringLiteral(" (Ctrl+S)"));
}
