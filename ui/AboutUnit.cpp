/*
 * Builds a small window with a read-only text and one button, and runs it modally. The constructor
 * places both on client_, which lies in a scroll area. Sizes travel in two steps: resizeEvent fits
 * scroll_ to the window, and the resize that client_ gets from this reaches eventFilter, which
 * widens Memo. ShowModal centres the window the first time only, so a place the user gave it later
 * is kept.
 */
#include "ui/AboutUnit.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextCursor>
#include <QTextOption>

#include "ui/Appearance.h"
#include "ui/PushButton.h"

namespace {

constexpr int MemoHeight = 89;
// The controls' extent: a window smaller than this scrolls.
constexpr int MinClientWidth = 128;
// Both are the far edges of OKBtn: 53 + 75 = 128 across and 98 + 25 = 123 down. Moving the button
// means changing them too.
constexpr int MinClientHeight = 123;

const char* const AboutText = "Программа генерирует ники.\n"
                              "Автор: Кличкоплёт\n"
                              "(klichkoplet)\n"
                              "Отзывы, идеи, замечания\n"
                              "и заказы пишите на почту:\n"
                              "klichkoplet@example.org";

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QString::fromUtf8("О программе"));
    setFont(appearance::formFont());
    setSizeGripEnabled(false);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Only Memo and OKBtn take the focus; the scroll area is the window's own.
    scroll_->setFocusPolicy(Qt::NoFocus);
    // client_ grows with the window, but its minimum size stops it from shrinking further, and
    // then the scroll bars appear.
    scroll_->setWidgetResizable(true);
    client_ = new QWidget;
    client_->setMinimumSize(MinClientWidth, MinClientHeight);
    scroll_->setWidget(client_);
    // eventFilter uses Memo on a resize of client_, so nothing may resize client_ between here and
    // the creation of Memo.
    client_->installEventFilter(this);

    Memo = new QPlainTextEdit(client_);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // defaultTextOption returns a copy, so the changed option has to be set back on the document.
    QTextOption centred = Memo->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo->document()->setDefaultTextOption(centred);
    Memo->setPlainText(QString::fromUtf8(AboutText));
    Memo->moveCursor(QTextCursor::Start);
    Memo->setGeometry(0, 0, 181, MemoHeight);

    OKBtn = new TButton(client_);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setText(QStringLiteral("OK"));
    OKBtn->setGeometry(53, 98, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(OKBtn); });

    setTabOrder(Memo, OKBtn);
    resize(181, 131);
    Memo->setFocus();
}

int TAboutBox::ShowModal()
{
    if (!shownBefore_) {
        shownBefore_ = true;
        appearance::centreOnScreen(*this);
    }
    exec();
    return 2;
}

void TAboutBox::OKBtnClick(QObject*) { close(); }

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // OKBtn is not a cancel button, and nothing here is a default button:
    // neither Esc nor Enter closes the window by itself.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void TAboutBox::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    scroll_->setGeometry(rect());
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    // The memo spans the client's width and keeps its height.
    if (watched == client_ && event->type() == QEvent::Resize)
        Memo->setGeometry(0, 0, client_->width(), MemoHeight);
    // The event is passed on even after Memo was moved, so client_ still handles its own resize.
    return QDialog::eventFilter(watched, event);
}
