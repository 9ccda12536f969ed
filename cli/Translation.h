#pragma once

class QCoreApplication;

namespace cli {

// Whether the user's first language, as LANGUAGE, LC_ALL, LC_MESSAGES or LANG
// give it, is Russian; the texts in the code are the English ones. Needs no
// generated system locale.
bool translationWanted();

// Installs the Russian texts of the tool.
void installTranslation(QCoreApplication& app);

}  // namespace cli
