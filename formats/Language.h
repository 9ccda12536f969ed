#pragma once

namespace formats {

// The language of the texts this floor writes for a user: the window is
// always Russian, the command-line tool follows the user's.
enum class Language { English, Russian };

}  // namespace formats
