#pragma once

#include <QString>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

// Every modal box and file dialog of the program goes through here, so that
// tests can answer them without a modal loop (see TestHook).
namespace dialogs {

// Results as the message boxes report them.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

enum class Kind { Error, Information };
enum Button : unsigned { mbOK = 1, mbYes = 2, mbNo = 4 };

inline constexpr const char* AppTitle = "Кличкоплёт";

// Texts from the engine are UTF-8 and mark line breaks with "\r".
QString displayText(std::string_view utf8);

// A plain box: caption "Кличкоплёт", no icon, one "OK" for Enter and Esc.
void showMessage(std::string_view text);
// A box with the caption and icon of its kind and the buttons asked for.
// Returns the result of the button that closed it, mrCancel when it was
// closed by its title bar.
int messageDlg(std::string_view text, Kind kind, unsigned buttons);
// The application's error box for a failure the system detected; appends
// the full stop where the message needs one.
void showAppError(std::string_view message);

// The file types of the save dialog, in its order: the nick file
// (Windows-1251, CR LF), chosen by default, and the same nicks in UTF-8 with
// LF, which every Linux program reads.
enum class SaveType { NickFile, Utf8 };

struct SaveChoice {
    QString path;
    SaveType type = SaveType::NickFile;
};

// The file dialogs. `last` is offered in the name field, and `lastType`
// chosen in the save dialog. Both accept the name of a file that does not
// exist; nothing means the user cancelled.
std::optional<QString> openFileName(QWidget* parent, const QString& last);
std::optional<SaveChoice> saveFileName(QWidget* parent, const QString& last, SaveType lastType);

// A name without a dot gets ".<suffix>", as the save dialog does.
QString withDefaultSuffix(const QString& path, const QString& suffix);

// While installed, no box or dialog opens: answers come from the queues
// (an empty queue answers mrCancel or a cancelled dialog) and every box is
// recorded as "<kind>: <text>" with kind message, error, information or
// apperror.
struct TestHook {
    std::deque<int> answers;
    std::deque<std::optional<QString>> fileNames;
    // The type chosen in each save dialog; when empty, the one offered.
    std::deque<SaveType> saveTypes;
    std::vector<std::string> shown;  // UTF-8, "\r" kept
    int fileDialogs = 0;

    TestHook();
    ~TestHook();
    TestHook(const TestHook&) = delete;
    TestHook& operator=(const TestHook&) = delete;
};

}  // namespace dialogs
