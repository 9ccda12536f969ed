#pragma once

#include <QDialog>

class QPlainTextEdit;
class QScrollArea;
class TButton;

// The About window: one line on what the program does and the author's
// credit. It is created once, hidden, and shown modally again and again;
// between showings it keeps its place, size, text state and focus.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Shows the window modally; the result is always the cancel result (2).
    int ShowModal();
    void OKBtnClick(QObject* Sender);

    QPlainTextEdit* Memo;
    TButton* OKBtn;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* scroll_;
    QWidget* client_;
    bool shownBefore_ = false;
};
