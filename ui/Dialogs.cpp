/*
 * Shows messages, questions and file dialogs, or, while a TestHook lives, records the texts and
 * takes the answers from its queues without opening a window. The functions that would show
 * something look at hook first. Otherwise they build a Box or a QFileDialog and hand it to runBox
 * or runFileDialog, which turn the outcome into an mr code or an absolute path.
 */
#include "ui/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>

#include "generation/AppError.h"
#include "ui/Appearance.h"

namespace dialogs {
namespace {

// Not owned. A TestHook sets it when built and clears it when destroyed, whichever hook it points
// to, so only one should live at a time.
TestHook* hook = nullptr;

// Needs a hook. The text is stored as passed in, without the line break change of displayText.
void record(const char* kind, std::string_view text)
{
    hook->shown.push_back(std::string(kind) + ": " + std::string(text));
}

// A message box centred on the screen that tells a close by its title bar
// apart from a click on the escape button: QMessageBox reports both as the
// escape button.
class Box : public QMessageBox {
public:
    Box(QMessageBox::Icon icon, const QString& caption, const QString& text)
        : QMessageBox(icon, caption, text, QMessageBox::NoButton, nullptr)
    {
        // A path in a message may look like markup; it is shown as written.
        setTextFormat(Qt::PlainText);
        // Notes the click, so that a close event coming after it is not taken for the title bar.
        connect(this, &QMessageBox::buttonClicked, this, [this] { byButton_ = true; });
    }

    bool closedByTitleBar() const { return closedByTitleBar_; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!byButton_)
            closedByTitleBar_ = true;
        QMessageBox::closeEvent(event);
    }

    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        // Comes after the base call, which fits the box to its text; centring earlier would use
        // the wrong size.
        appearance::centreOnScreen(*this);
    }

private:
    bool byButton_ = false;
    bool closedByTitleBar_ = false;
};

// The standard button brings its role with it; the caption is replaced so that it does not depend
// on Qt's translation.
QPushButton* addButton(Box& box, QMessageBox::StandardButton which, const char* text)
{
    QPushButton* b = box.addButton(which);
    b->setText(QString::fromUtf8(text));
    return b;
}

// A null pointer means that the box lacks that button.
int runBox(Box& box, QPushButton* ok, QPushButton* yes, QPushButton* no)
{
    // Enter answers OK if present, else Yes; Esc answers No if present, else OK.
    if (QPushButton* def = ok ? ok : yes)
        box.setDefaultButton(def);
    if (QPushButton* esc = no ? no : ok)
        box.setEscapeButton(esc);
    box.exec();
    // Must come before the look at clickedButton: closing a Yes/No box by its title bar reports No
    // there, but has to give mrCancel.
    if (box.closedByTitleBar())
        return mrCancel;
    const QAbstractButton* clicked = box.clickedButton();
    // The second test matters when both are null: without it, no click at all would count as a
    // click on an absent button.
    if (clicked == ok && ok)
        return mrOk;
    if (clicked == yes && yes)
        return mrYes;
    if (clicked == no && no)
        return mrNo;
    return mrCancel;
}

std::optional<QString> nextFileName()
{
    // Counted even if no name is queued, so a test can tell that the dialog was asked for. An
    // empty queue acts as a cancel, like a queued nullopt.
    ++hook->fileDialogs;
    if (hook->fileNames.empty())
        return std::nullopt;
    std::optional<QString> name = std::move(hook->fileNames.front());
    hook->fileNames.pop_front();
    if (name)
        name = QFileInfo(*name).absoluteFilePath();
    return name;
}

std::optional<QString> runFileDialog(QFileDialog& dialog, const QString& last)
{
    // Lets a name be chosen that does not exist yet, when opening as well as when saving.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!last.isEmpty()) {
        dialog.setDirectory(QFileInfo(last).absolutePath());
        dialog.selectFile(QFileInfo(last).fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

}  // namespace

TestHook::TestHook() { hook = this; }
TestHook::~TestHook() { hook = nullptr; }

QString displayText(std::string_view utf8)
{
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // Replaces one for one, so a CR LF pair would show as two line breaks.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void showMessage(std::string_view text)
{
    if (hook)
        return record("message", text);
    Box box(QMessageBox::NoIcon, QString::fromUtf8(AppTitle), displayText(text));
    QPushButton* ok = addButton(box, QMessageBox::Ok, "OK");
    runBox(box, ok, nullptr, nullptr);
}

int messageDlg(std::string_view text, Kind kind, unsigned buttons)
{
    if (hook) {
        record(kind == Kind::Error ? "error" : "information", text);
        if (hook->answers.empty())
            return mrCancel;
        const int answer = hook->answers.front();
        hook->answers.pop_front();
        return answer;
    }
    const bool error = kind == Kind::Error;
    Box box(error ? QMessageBox::Critical : QMessageBox::Information,
            QString::fromUtf8(error ? "Error" : "Information"), displayText(text));
    QPushButton* yes = (buttons & mbYes) ? addButton(box, QMessageBox::Yes, "&Yes") : nullptr;
    QPushButton* no = (buttons & mbNo) ? addButton(box, QMessageBox::No, "&No") : nullptr;
    QPushButton* ok = (buttons & mbOK) ? addButton(box, QMessageBox::Ok, "OK") : nullptr;
    return runBox(box, ok, yes, no);
}

void showAppError(std::string_view message)
{
    // The full stop is added before the hook is served, so tests record the same text the user
    // would see.
    const std::string text = gen::withFullStop(std::string(message));
    if (hook)
        return record("apperror", text);
    Box box(QMessageBox::Critical, QString::fromUtf8(AppTitle), displayText(text));
    QPushButton* ok = addButton(box, QMessageBox::Ok, "OK");
    runBox(box, ok, nullptr, nullptr);
}

std::optional<QString> openFileName(QWidget* parent, const QString& last)
{
    if (hook)
        return nextFileName();
    QFileDialog dialog(parent);
    // Qt's own dialog, so that it behaves the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QString::fromUtf8("Все файлы (*.*)"));
    // "*.*" means every file, with or without a dot in its name.
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        model->setNameFilters({});
    return runFileDialog(dialog, last);
}

std::optional<SaveChoice> saveFileName(QWidget* parent, const QString& last, SaveType lastType)
{
    std::optional<QString> name;
    // Stays in force when a hook has no type queued.
    SaveType type = lastType;
    if (hook) {
        name = nextFileName();
        // A queued type is used up even if the name was a cancel.
        if (!hook->saveTypes.empty()) {
            type = hook->saveTypes.front();
            hook->saveTypes.pop_front();
        }
    } else {
        const QStringList filters = {QString::fromUtf8("Текстовый файл (*.txt)"),
                                     QString::fromUtf8("Текстовый файл UTF-8 (*.txt)")};
        QFileDialog dialog(parent);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters[static_cast<int>(lastType)]);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        // An existing file is returned without a question about replacing it.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        name = runFileDialog(dialog, last);
        type = dialog.selectedNameFilter() == filters[1] ? SaveType::Utf8 : SaveType::NickFile;
    }
    if (!name)
        return std::nullopt;
    return SaveChoice{withDefaultSuffix(*name, QStringLiteral("txt")), type};
}

QString withDefaultSuffix(const QString& path, const QString& suffix)
{
    // Only the file name is searched for a dot: "a.b/nicks" becomes "a.b/nicks.txt", while
    // "own.lst" stays. An existing folder is returned unchanged.
    const QFileInfo info(path);
    if (info.fileName().isEmpty() || info.fileName().contains(QLatin1Char('.')) || info.isDir())
        return path;
    return path + QLatin1Char('.') + suffix;
}

}  // namespace dialogs
