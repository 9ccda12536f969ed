// How the engine reads a file the page was given: the note beside each file
// control shows it, so a player sees which file is in use and how it was read.

#include <emscripten.h>

#include <string>

#include "generation/TextFile.h"
#include "web/Json.h"

extern "C" {

// {"encoding":"UTF-8","lines":12,"unmapped":0} for the file at path.
EMSCRIPTEN_KEEPALIVE const char* page_file_facts(const char* path)
{
    static std::string answer;
    const gen::TextFacts facts = gen::readTextFile(path).facts;
    answer = web::JsonObject()
                 .field("encoding", gen::encodingName(facts.encoding))
                 .field("lines", facts.lines)
                 .field("unmapped", facts.unmapped)
                 .text();
    return answer.c_str();
}
}
