/*
 * Turns what the engine throws into a Refusal for the page, and its message-box texts into one
 * line. All three kinds of exception caught here set fresh; a call that returns gives nothing.
 */
#include "web/Refusal.h"

#include <new>

#include "generation/AppError.h"
#include "generation/TextFile.h"

namespace web {

std::string sentence(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // Both "A\rB" and "A.\rB" become "A. B": a full stop already there is not doubled.
        if (c == '\r')
            out += out.ends_with('.') ? " " : ". ";
        else
            out += c;
    }
    return out;
}

std::optional<Refusal> catching(std::string control, void (*call)(void*), void* context)
{
    try {
        call(context);
    } catch (const gen::TextRefused& e) {
        return Refusal{std::move(control), sentence(gen::withFullStop(e.of({}).what())), true};
    } catch (const gen::AppError& e) {
        return Refusal{std::move(control), "Не удалось прочитать файл: " + gen::withFullStop(e.what()), true};
    } catch (const std::bad_alloc&) {
        return Refusal{std::move(control),
                       "Не хватило памяти страницы: возьмите файл поменьше или попросите меньше ников.", true};
    }
    return std::nullopt;
}

}  // namespace web
