#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace web {

// A setting the page refuses: the control it concerns and why, in Russian;
// fresh when the engine threw on the way and should not be used again.
struct Refusal {
    std::string control;
    std::string text;
    bool fresh = false;
};

// An engine message in one line: a line break of its message box ends a
// sentence.
std::string sentence(std::string_view text);

// Runs call(context) and gives nothing when it returns. When the engine
// throws, gives the refusal of control: the engine's reason for a file it
// refuses or cannot read (without the file's name, which is the page's own
// id), or that the page's memory ran out. The module catches exceptions in
// Refusal.cpp only (see CMakeLists.txt), so the engine under call has unwound
// without its cleanups: the refusal is fresh.
std::optional<Refusal> catching(std::string control, void (*call)(void*), void* context);

// The same for a lambda, without the cost of a std::function in the module.
template <class Call> std::optional<Refusal> catching(std::string control, Call&& call)
{
    using Plain = std::remove_reference_t<Call>;
    return catching(
        std::move(control), [](void* c) { (*static_cast<Plain*>(c))(); }, &call);
}

}  // namespace web
