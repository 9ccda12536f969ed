// Construction of the main window: every control at its place, as a
// layout-free form, and the letter field built when the window is created.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>

#include "generation/RunSettings.h"
#include "ui/Appearance.h"
#include "ui/Gauge.h"
#include "ui/InputGroupBox.h"
#include "ui/NickListModel.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"
#include "ui/Unit1.h"

namespace {

// Puts the window's controls at fixed pixel positions and keeps their pointers in members that the
// rest of the form works with. Small helpers create a control already named, captioned and placed,
// and setupPlaceBox() and setupGenBox() fill the two group boxes with them. The column numbers and
// check boxes come from buildField(), called by FormCreate(); it measures from NumCharLabel, so
// setupPlaceBox() has to run first. setupTabOrder() links controls of both boxes and the check
// boxes, so it needs all of them built.
QString utf8(const char* text) { return QString::fromUtf8(text); }

// Gives the widget back in its own type, so that creating and naming fit one expression. A hint
// can be more than a tooltip: setupAccessibility() reads those of the gauge, GenBtn and SaveBtn
// aloud.
template <class W> W* named(W* w, const char* name, const char* hint = nullptr)
{
    w->setObjectName(QString::fromLatin1(name));
    if (hint)
        w->setToolTip(utf8(hint));
    return w;
}

// A label sized to its caption, its right edge where the design has it, so
// that it stays next to the control it names whatever the font's widths.
QLabel* label(QWidget* parent, const char* name, const char* caption, const char* hint, int left, int top,
              int designWidth)
{
    auto* l = named(new QLabel(utf8(caption), parent), name, hint);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QSize size = l->sizeHint();
    const int height = std::max(13, size.height());
    // The right edge stays at left + designWidth: for CountSimLabel 38 + 121 = 159, just short of
    // its spin box at 162. A caption 130 wide would start at 29 instead of running into the box.
    l->setGeometry(left + designWidth - size.width(), top, size.width(), height);
    return l;
}

TButton* button(QWidget* parent, const char* name, const char* caption, const char* hint, const QRect& geometry)
{
    auto* b = named(new TButton(parent), name, hint);
    b->setText(utf8(caption));
    b->setGeometry(geometry);
    return b;
}

}  // namespace

void TGenForm::setupPlaceBox()
{
    // Created first, as the parent of everything below: their coordinates count from its corner,
    // and it deletes them.
    PlaceBox = named(new TInputGroupBox(this), "PlaceBox");
    PlaceBox->setTitle(utf8("Настройки поля"));
    PlaceBox->setGeometry(0, 0, 767, 189);

    CountSimLabel =
        label(PlaceBox, "CountSimLabel", "Количество букв в нике", "Количество букв в генерируемых никах", 38, 21, 121);
    // The numbers are least, greatest and first value, in the order the named constants of
    // CountKusSpin show: 1 to 32 letters, 6 at the start.
    CountSimSpin = named(new TSpinEdit(1, 32, 6, PlaceBox), "CountSimSpin", "Количество букв в генерируемых никах");
    CountSimSpin->setGeometry(162, 17, 45, 22);
    CreatePlaceBtn = button(PlaceBox, "CreatePlaceBtn", "Создать поле", "Создает поле для настройки генерации ников",
                            {210, 16, 80, 25});
    ClearPlaceBtn = button(PlaceBox, "ClearPlaceBtn", "Очистить поле", "Очищает поле для настроек генерации ников",
                           {290, 16, 83, 25});

    const char* hint = "Выбор нужной буквы";
    // buildField() takes its origin from this label, so moving it moves the whole grid of check
    // boxes, but not the row labels and buttons.
    NumCharLabel = label(PlaceBox, "NumCharLabel", "Номер буквы в нике", hint, 14, 55, 104);
    // The captions of the seven row labels are also spoken: setupAccessibility() puts them in
    // lower case into the names of the check boxes and row buttons.
    SLatLabel = label(PlaceBox, "SLatLabel", "Согласные латинские", hint, 6, 71, 112);
    GLatLabel = label(PlaceBox, "GLatLabel", "Гласные латинские", hint, 18, 87, 100);
    SRusLabel = label(PlaceBox, "SRusLabel", "Согласные русские", hint, 18, 103, 100);
    GRusLabel = label(PlaceBox, "GRusLabel", "Гласные русские", hint, 30, 119, 88);
    NumLabel = label(PlaceBox, "NumLabel", "Цифры", hint, 82, 135, 36);
    PrepLabel = label(PlaceBox, "PrepLabel", "Знаки препинания", hint, 24, 151, 94);
    RndLabel = label(PlaceBox, "RndLabel", "Случайно", hint, 70, 166, 47);

    // These match the check box rows, which buildField() puts at 16 * r + 55: 71, 87 and so on to
    // 167. Only the first button differs, one pixel lower.
    static constexpr std::array<int, gen::FieldRows> rowTops{72, 87, 103, 119, 135, 151, 167};
    for (int r = 0; r < gen::FieldRows; ++r) {
        // Object names count rows from 1, the arrays from 0: r = 0 gives "CheckChecks1Btn".
        const QByteArray check = "CheckChecks" + QByteArray::number(r + 1) + "Btn";
        const QByteArray clear = "ClearChecks" + QByteArray::number(r + 1) + "Btn";
        CheckChecksBtns[r] = button(PlaceBox, check.constData(), "Выделить все", nullptr, {602, rowTops[r], 79, 13});
        ClearChecksBtns[r] = button(PlaceBox, clear.constData(), "Очистить все", nullptr, {682, rowTops[r], 79, 13});
    }
}

void TGenForm::setupGenBox()
{
    GenBox = named(new TInputGroupBox(this), "GenBox");
    GenBox->setTitle(utf8("Генерация"));
    GenBox->setGeometry(0, 194, 767, 101);

    NewNikLabel = label(GenBox, "NewNikLabel", "Твой новый ник", "Список сгенерированных ников", 7, 22, 81);
    NiksBox = named(new QComboBox(GenBox), "NiksBox", "Список сгенерированных ников");
    NiksBox->setGeometry(90, 16, 279, 24);
    NiksBox->setFont(appearance::courierFont(13));
    // Must come before the completer and the disconnect below: the box has a text line only once
    // it is editable.
    NiksBox->setEditable(true);
    // The box is made the model's parent, because setModel() does not take ownership.
    NiksModel = new NickListModel(NiksBox);
    NiksBox->setModel(NiksModel);
    // A million nicks must stay quick: no completer scanning the list on
    // every selection, no sizing over all items, and rows of one height.
    NiksBox->setCompleter(nullptr);
    // Otherwise Enter in the text line would add the typed text to the list as an item.
    NiksBox->setInsertPolicy(QComboBox::NoInsert);
    NiksBox->setMaxVisibleItems(8);
    NiksBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* view = qobject_cast<QListView*>(NiksBox->view()))
        view->setUniformItemSizes(true);
    // Leaving the text line would otherwise search the whole list for its text
    // and move the selection; the list's selection is the run's to set.
    disconnect(NiksBox->lineEdit(), SIGNAL(editingFinished()), NiksBox, nullptr);

    UsuallyBtn = named(new QRadioButton(utf8("Обычная генерация"), GenBox), "UsuallyBtn", "Обычная генерация ников");
    UsuallyBtn->setGeometry(376, 16, 151, 17);
    // Set before connectHandlers() can have wired the button, so UsuallyBtnClick() does not run
    // for it. The piece controls are therefore disabled by hand below, to agree with this mode.
    UsuallyBtn->setChecked(true);
    SaveBtn =
        button(GenBox, "SaveBtn", "Сохранить ники в файл", "Сохранение ников в текстовый файл", {542, 16, 217, 17});
    // Shares its parent with UsuallyBtn, which is what makes the two exclude each other.
    KusBtn = named(new QRadioButton(utf8("Генерация по \"кусочкам\""), GenBox), "KusBtn",
                   "Генерация ников по кусочкам из файла");
    KusBtn->setGeometry(376, 34, 151, 17);
    OpKusBtn = button(GenBox, "OpKusBtn", "Добавить файл с \"кусочками\" ников", "Загрузка файла с \"кусочками\" ников",
                      {542, 34, 217, 17});
    OpKusBtn->setEnabled(false);

    CountGenLabel = label(GenBox, "CountGenLabel", "Количество генераций", "Количество генераций", 30, 50, 115);
    CountZarvoBox = named(new QComboBox(GenBox), "CountZarvoBox", "Количество генераций");
    CountZarvoBox->setGeometry(147, 46, 57, 21);
    CountZarvoBox->setEditable(true);
    CountZarvoBox->setInsertPolicy(QComboBox::NoInsert);
    CountZarvoBox->setCompleter(nullptr);
    CountZarvoBox->addItems({"1", "5", "10", "20", "50", "100", "200", "500", "1000", "5000", "10000"});
    CountZarvoBox->setMaxVisibleItems(11);
    // Adding items to an empty box selects the first one, "1". This undoes that, and "50" then
    // stands as mere text until FormCreate() selects its item.
    CountZarvoBox->setCurrentIndex(-1);
    CountZarvoBox->setEditText(QStringLiteral("50"));
    // The count is chosen from the list only: an edited text line (Delete,
    // paste) must not pick the item it happens to match when it is left or
    // when Enter reaches it.
    disconnect(CountZarvoBox->lineEdit(), SIGNAL(editingFinished()), CountZarvoBox, nullptr);
    disconnect(CountZarvoBox->lineEdit(), SIGNAL(returnPressed()), CountZarvoBox, nullptr);
    // Both are watched because keys go to the box while its list is closed and to the view while
    // it is open; eventFilter() treats Enter and Esc differently in the two.
    CountZarvoBox->installEventFilter(this);
    CountZarvoBox->view()->installEventFilter(this);
    GenBtn = button(GenBox, "GenBtn", "Сгенерить", "Начать генерирование", {208, 45, 63, 25});
    ClearBtn = button(GenBox, "ClearBtn", "Очистить список", "Очищает список сгенерированных ников", {274, 45, 95, 25});
    RCheck = named(new QCheckBox(utf8("Генерация по правилам"), GenBox), "RCheck",
                   "Генерация ников по правилам, загруженным из файла");
    RCheck->setGeometry(377, 52, 151, 17);
    AddRBtn = button(GenBox, "AddRBtn", "Добавить правила", "Добавить файл правил к списку правил", {542, 52, 108, 17});
    AddRBtn->setEnabled(false);
    ClearRBtn = button(GenBox, "ClearRBtn", "Очистить правила", "Очистить список правил", {651, 52, 108, 17});
    ClearRBtn->setEnabled(false);

    AboutBtn = button(GenBox, "AboutBtn", "О программе", "Информация о программе", {6, 72, 103, 25});
    Gauge = named(new TGauge(GenBox), "Gauge", "Процесс генерации");
    Gauge->setGeometry(112, 72, 413, 25);
    CountKusLabel =
        label(GenBox, "CountKusLabel", "Количество \"кусочков\" в нике", "Количество \"кусков\" в нике", 556, 77, 154);
    CountKusLabel->setEnabled(false);
    CountKusSpin = named(new TSpinEdit(gen::MinPiecesPerNick, gen::MaxPiecesPerNick, gen::DefaultPiecesPerNick, GenBox),
                         "CountKusSpin", "Количество \"кусков\" в нике");
    CountKusSpin->setGeometry(714, 73, 45, 22);
    CountKusSpin->setEnabled(false);
}

void TGenForm::buildField()
{
    // label() fixes the right edge at 14 + 104 = 118 whatever the font, so this is 105. Position 1
    // then starts at 120, and position 32 at 585, ending at 598, just left of the row buttons at
    // 602.
    const int columnBase = NumCharLabel->x() + NumCharLabel->width() - 13;
    const int top = NumCharLabel->y();
    // A copy of the box's font with only the family changed, so the numbers keep its size.
    QFont numberFont = PlaceBox->font();
    numberFont.setFamily(QStringLiteral("Courier"));
    for (int p = 1; p <= gen::FieldPositions; ++p) {
        auto* l = new QLabel(QString::number(p), PlaceBox);
        l->setObjectName(QStringLiteral("NumLabel%1").arg(p));
        l->setFont(numberFont);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(15 * p + columnBase, top, std::max(13, l->sizeHint().width()), 13);
        // Disabled, like the check boxes below, because building the widgets creates no field yet;
        // that is left to CreatePlaceBtnClick().
        l->setEnabled(false);
        // A child added to a parent that is already visible stays hidden until shown.
        l->show();
        NumLabels[p - 1] = l;
    }
    for (int r = 1; r <= gen::FieldRows; ++r)
        for (int p = 1; p <= gen::FieldPositions; ++p) {
            auto* box = new QCheckBox(PlaceBox);
            box->setObjectName(QStringLiteral("Check%1_%2").arg(r).arg(p));
            // Row 3, position 2 lands at x = 15 * 2 + 105 = 135 and y = 16 * 3 + 55 = 103, is
            // named Check3_2 and is kept in Checks[2][1].
            box->setGeometry(15 * p + columnBase, 16 * r + top, 13, 13);
            box->setEnabled(false);
            box->show();
            Checks[r - 1][p - 1] = box;
        }
}

void TGenForm::setupTabOrder()
{
    std::vector<QWidget*> order{CreatePlaceBtn, ClearPlaceBtn};
    for (int r : {1, 2, 3})
        order.insert(order.end(), {CheckChecksBtns[r - 1], ClearChecksBtns[r - 1]});
    // Indices are one less than the row: rows 6 and 4 come first, then 7 and 5, each pair with its
    // ticking buttons before its clearing ones.
    order.insert(order.end(),
                 {CheckChecksBtns[5], CheckChecksBtns[3], ClearChecksBtns[5], ClearChecksBtns[3], CheckChecksBtns[6],
                  CheckChecksBtns[4], ClearChecksBtns[6], ClearChecksBtns[4], CountSimSpin});
    // Row by row, so Tab crosses all positions of one row before it enters the next.
    for (const auto& row : Checks)
        order.insert(order.end(), row.begin(), row.end());
    // Both mode buttons are listed, though updateModeTabStops() lets Tab reach only the checked
    // one; either may be that one.
    order.insert(order.end(),
                 {NiksBox, CountZarvoBox, ClearBtn, GenBtn, UsuallyBtn, KusBtn, SaveBtn, AddRBtn, OpKusBtn, RCheck,
                  CountKusSpin, AboutBtn, ClearRBtn});
    // Each call places the second widget right after the first, so the pairs have to be linked
    // from the front: 0 to 1, then 1 to 2.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}
