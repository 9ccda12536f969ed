// Keyboard shortcuts and context menus of the main window: generating and
// saving from anywhere in it, copying nicks, and the letter field as a
// pattern of the command-line tool. None of them shows in the layout.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QShortcut>

#include "formats/Cp1251.h"
#include "formats/Pattern.h"
#include "generation/Messages.h"
#include "ui/Dialogs.h"
#include "ui/InputGroupBox.h"
#include "ui/NickListModel.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"
#include "ui/Unit1.h"

namespace {

constexpr std::string_view BadPattern =
    "Это не шаблон поля.\rШаблон — от 1 до 32 позиций, на каждую буква класса:\r"
    "c, v — согласная и гласная латинские, C, V — русские,\rd — цифра, p — знак препинания, "
    "r — случайно;\rнесколько букв в квадратных скобках — на выбор, например cv[cd]Vr";
constexpr std::string_view PatternLiterals =
    "Поле не хранит постоянных букв.\rУберите из шаблона то, что в фигурных скобках";

const QKeySequence CopyAllKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_C);

}  // namespace

void TGenForm::setupShortcutsAndMenus()
{
    auto bind = [this](const QKeySequence& keys, auto handler) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        bind(keys, [this] { pressByKey(GenBtn); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { pressByKey(SaveBtn); });
    bind(CopyAllKeys, [this] { CopyAllNiksClick(this); });

    for (QWidget* w : {static_cast<QWidget*>(NiksBox->lineEdit()), static_cast<QWidget*>(PlaceBox)})
        w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(NiksBox->lineEdit(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { NiksBoxContextPopup(NiksBox->lineEdit(), pos); });
    // The open list takes any button's release as a choice and closes, before
    // a context menu could show; its right button is handled first here.
    NiksBox->view()->viewport()->installEventFilter(this);
    connect(PlaceBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PlaceBoxContextPopup(PlaceBox, pos); });
}

void TGenForm::pressByKey(TButton* button)
{
    // Only where a click could reach the button, and with the focus leaving
    // a spin box's effect, which a click has first.
    if (!button->isEnabled() || !button->isVisible() || QApplication::activeModalWidget()
        || QApplication::activePopupWidget())
        return;
    for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget())
        if (auto* spin = qobject_cast<TSpinEdit*>(w))
            spin->bringIntoRange();
    button->click();
}

bool TGenForm::niksListMouse(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton)
        return false;
    if (type == QEvent::MouseButtonPress)
        NiksBoxContextPopup(NiksBox->view()->viewport(), mouse->position().toPoint());
    return true;
}

std::unique_ptr<QMenu> TGenForm::niksMenu(QWidget* source, const QPoint& pos)
{
    std::unique_ptr<QMenu> menu;
    QString nick;
    if (source == NiksBox->lineEdit()) {
        // The text line keeps its usual editing commands below ours.
        menu.reset(NiksBox->lineEdit()->createStandardContextMenu());
        nick = NiksBox->lineEdit()->text();
    } else {
        menu = std::make_unique<QMenu>();
        nick = NiksBox->view()->indexAt(pos).data().toString();
    }
    QAction* first = menu->actions().value(0);
    auto* copyNik = new QAction(QStringLiteral("Копировать ник"), menu.get());
    copyNik->setEnabled(!nick.isEmpty());
    connect(copyNik, &QAction::triggered, this, [nick] { QGuiApplication::clipboard()->setText(nick); });
    auto* copyAll = new QAction(QStringLiteral("Копировать все ники"), menu.get());
    copyAll->setShortcut(CopyAllKeys);
    copyAll->setShortcutContext(Qt::WidgetShortcut);  // the window's own shortcut does the work
    copyAll->setEnabled(itemCount() > 0);
    connect(copyAll, &QAction::triggered, this, [this] { CopyAllNiksClick(this); });
    menu->insertActions(first, {copyNik, copyAll});
    if (first)
        menu->insertSeparator(first);
    return menu;
}

std::unique_ptr<QMenu> TGenForm::placeMenu()
{
    if (!UsuallyBtn->isChecked() || !PlaceBox->inputEnabled())
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    connect(menu->addAction(QStringLiteral("Копировать поле как шаблон")), &QAction::triggered, this,
            [this] { CopyPatternClick(this); });
    connect(menu->addAction(QStringLiteral("Вставить поле из шаблона")), &QAction::triggered, this,
            [this] { PastePatternClick(this); });
    return menu;
}

void TGenForm::NiksBoxContextPopup(QObject* Sender, const QPoint& MousePos)
{
    auto* source = static_cast<QWidget*>(Sender);
    niksMenu(source, MousePos)->exec(source->mapToGlobal(MousePos));
}

void TGenForm::PlaceBoxContextPopup(QObject*, const QPoint& MousePos)
{
    if (const std::unique_ptr<QMenu> menu = placeMenu())
        menu->exec(PlaceBox->mapToGlobal(MousePos));
}

void TGenForm::CopyAllNiksClick(QObject*)
{
    guarded([&] {
        const std::vector<std::string>& nicks = NiksModel->nicks();
        if (nicks.empty())
            return;
        // One conversion of the whole text: a million nicks copy at once.
        std::size_t size = 0;
        for (const std::string& nick : nicks)
            size += nick.size() + 1;
        std::string bytes;
        bytes.reserve(size);
        for (const std::string& nick : nicks) {
            bytes += nick;
            bytes += '\n';
        }
        QGuiApplication::clipboard()->setText(QString::fromStdString(formats::toUtf8(bytes)));
    });
}

void TGenForm::CopyPatternClick(QObject*)
{
    guarded([&] {
        // A field the run would refuse has no pattern either.
        if (!Field.exists()) {
            dialogs::showMessage(gen::msg::NoField);
            return;
        }
        if (const int p = Field.firstUntickedPosition()) {
            dialogs::showMessage(std::string(gen::msg::NothingTicked) + std::to_string(p));
            return;
        }
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(formats::patternText(formats::fieldPositions(Field))));
    });
}

void TGenForm::PastePatternClick(QObject*)
{
    guarded([&] {
        const QString text = QGuiApplication::clipboard()->text().trimmed();
        const formats::Pattern pattern = formats::parsePattern(text.toStdString());
        if (!pattern.ok()) {
            dialogs::showMessage(std::string(BadPattern) + "\r(" + pattern.error.message(formats::Language::Russian)
                                 + ")");
            return;
        }
        if (pattern.hasFixedText()) {
            dialogs::showMessage(PatternLiterals);
            return;
        }
        // As if the length had been typed and "Создать поле" pressed.
        CountSimSpin->setValue(static_cast<int>(pattern.positions.size()));
        formats::applyPattern(pattern.positions, Field);
    });
}
